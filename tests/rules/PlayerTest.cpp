// The player record: a new life's steps and their order, its own maps, the board dealer (lords,
// hostile and neutral monsters, level steps; distributions checked over a fixed seed), the
// backpack and the secret realm.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/Error.h"
#include "data/地图.h"
#include "data/场景交互单位.h"
#include "data/存档数据.h"
#include "tests/rules/RulesFixture.h"

namespace {

// Map indexes come from the shared tables, while chance maps are built by hand and put straight
// into a life, so a test can fix the odds of a deal without changing a table.
class PlayerRules : public RulesFixture {
 protected:
  // A map of chances: herbs, neutral monsters and hostile monsters, no lords.
  static std::shared_ptr<地图> 概率地图(float 药草, float 中立, float 敌对, std::string 战力 = "5-30") {
    // A kind is drawn against the chances added up in order: with 0.9, 0 and 0.1, a draw up to 0.9
    // gives a herb and a higher one a hostile monster.
    auto m = std::make_shared<地图>();
    m->名称 = "试炼地";
    m->参考等级 = 1;
    m->怪物战斗力 = std::move(战力);
    m->药草概率 = 药草;
    m->中立怪概率 = 中立;
    m->敌对怪概率 = 敌对;
    return m;
  }
  // The first map of the table with at least n lords.
  int32_t 有领主的地图(int32_t n) {
    // The index also fits each life's own maps, which are copied under the same keys. If no map
    // qualifies, the failure is recorded and the caller goes on with map 0.
    for (auto [索引, m] : 库().地图字典)
      if (m->领主字典->size() >= n) return 索引;
    ADD_FAILURE() << "no map with " << n << " lords";
    return 0;
  }
  static int 张数(const 玩家& 人) {
    int n = 0;
    for (const auto& 牌 : 人.场景交互单位数组) n += 牌 != nullptr;
    return n;
  }
  static void 检查怪物(const 场景交互单位& 牌) {
    ASSERT_NE(牌.怪物, nullptr);
    ASSERT_NE(牌.单位, nullptr);
    EXPECT_EQ(牌.单位->名称, 牌.怪物->名称);
    EXPECT_EQ(牌.单位->a, 1);
    const int64_t 战力 = 牌.单位->基础战斗力;
    // The base power is the monster's own range times the card's multiplier, rounded down at both
    // ends: a range of 5 to 30 at 1.5 allows 7 to 45.
    EXPECT_GE(战力, static_cast<int64_t>(std::floor(牌.战斗力倍率 * 牌.怪物->战斗力最小值)));
    EXPECT_LE(战力, static_cast<int64_t>(std::floor(牌.战斗力倍率 * 牌.怪物->战斗力最大值)));
  }
};

// Notes, from inside the new life's unit build, what the record looked like then.
struct 建造观察 {
  std::shared_ptr<玩家> 当时的玩家;
  // The flags start as true, the answer the test rejects, so an observer that was never called
  // cannot pass for a good result.
  bool 已有开档时间 = true, 已有牌 = true, 已在存档中 = true;
  void 看() {
    // The event can be raised again later in a life, so only the first call that finds a player is
    // recorded; by a later one the board and the save could be there.
    if (当时的玩家) return;
    当时的玩家 = 资源::单例().玩家;
    if (!当时的玩家) return;
    已有开档时间 = !当时的玩家->开档时间.is_null();
    已有牌 = !当时的玩家->场景交互单位数组.is_null();
    已在存档中 = 资源::单例().玩家存档->存档字典->size() > 0;
  }
};

TEST_F(PlayerRules, ANewLifeIsCurrentBeforeItsUnitIsBuiltAndSavedLastUnderItsStartTime) {
  auto 观察 = std::make_shared<建造观察>();
  事件::单例().添加监听事件(事件目录::判断灵气升级, 监听器(观察, &建造观察::看));
  auto 人 = 新人生();
  ASSERT_EQ(观察->当时的玩家, 人);
  EXPECT_FALSE(观察->已有开档时间);
  EXPECT_FALSE(观察->已有牌);
  EXPECT_FALSE(观察->已在存档中);

  EXPECT_EQ(资源::单例().玩家, 人);
  EXPECT_EQ(人->开档时间, "2024-03-03-02:05:09");  // 14:05:09 on the 12-hour clock
  EXPECT_EQ(人->保存时间, "2024/03/03");
  EXPECT_EQ(资源::单例().玩家存档->存档字典->at("2024-03-03-02:05:09"), 人);
  EXPECT_EQ(文件操作.写入次数, 1);
  auto 读回 = 存档::单例().读取数据存档();
  EXPECT_EQ(读回->存档字典->size(), 1);

  // Another life in the same second takes a key of its own; the first slot stays.
  auto 又一个 = 新人生();
  EXPECT_EQ(又一个->开档时间, "2024-03-03-02:05:09-2");
  EXPECT_EQ(资源::单例().玩家存档->存档字典->at("2024-03-03-02:05:09"), 人);
  EXPECT_EQ(资源::单例().玩家存档->存档字典->size(), 2);

  EXPECT_EQ(人->灵石(), 0);
  EXPECT_EQ(人->解锁坐骑数量, 1);
  EXPECT_EQ(人->当前坐骑, 0);
  EXPECT_EQ(人->坐骑字典->size(), 库().坐骑字典.size());
  EXPECT_EQ(人->坐骑(), 库().坐骑字典.at(0));
  EXPECT_EQ(人->礼包领取状态->size(), 8);
  // 351 to 358 makes eight keys, so together with the size of 8 checked above no other key can be
  // present.
  for (int i = 351; i <= 358; ++i) EXPECT_EQ(人->礼包领取状态->at("kwpt" + std::to_string(i)), 0);
  EXPECT_TRUE(人->礼包领取时间->empty());
  EXPECT_TRUE(人->每日礼包);
  EXPECT_TRUE(人->新手礼包);
  EXPECT_FALSE(人->在秘境);
  // Map 0 has neither lords nor hostile monsters: a full first board.
  EXPECT_TRUE(人->可探索);
  EXPECT_EQ(张数(*人), 15);
}

TEST_F(PlayerRules, TheKeyUsesThe12HourClock) {
  // SetUp has already booted with the default clock, so that engine is shut down and another is
  // booted at 13:05:09, whose hour becomes 01 in the key.
  stop();
  start(7, "2024-03-02 13:05:09");
  auto 人 = 新人生();
  EXPECT_EQ(人->开档时间, "2024-03-02-01:05:09");
  EXPECT_EQ(人->保存时间, "2024/03/02");
}

TEST_F(PlayerRules, EachLifeHasItsOwnCopiesOfTheMaps) {
  auto 甲 = 新人生();
  auto 乙 = 新人生();
  ASSERT_EQ(甲->地图字典->size(), 库().地图字典.size());
  for (auto [索引, 表中] : 库().地图字典) {
    const auto& 自己的 = 甲->地图字典->at(索引);
    EXPECT_NE(自己的, 表中);
    EXPECT_NE(自己的, 乙->地图字典->at(索引));
    EXPECT_EQ(自己的->名称, 表中->名称);
    EXPECT_EQ(自己的->领主字典->size(), 表中->领主字典->size());
  }
  EXPECT_EQ(甲->地图, 甲->地图字典->at(0));
  // Beating a lord removes it from that life's map only.
  const int32_t 有领主 = 有领主的地图(1);
  const int32_t 原数 = 库().地图字典.at(有领主)->领主字典->size();
  ASSERT_GT(原数, 0);
  甲->地图字典->at(有领主)->领主字典->remove(0);
  EXPECT_EQ(库().地图字典.at(有领主)->领主字典->size(), 原数);
  EXPECT_EQ(乙->地图字典->at(有领主)->领主字典->size(), 原数);
}

TEST_F(PlayerRules, OverflowedStonesReadAsTheLargestAmount) {
  auto 人 = 新人生();
  人->灵石(-1);
  EXPECT_EQ(人->灵石(), base::kInt64Max);
  // Adding 5 to the largest value wraps round to -9223372036854775804, and the getter reads a
  // negative amount as the largest one.
  人->灵石(base::wrap_add(base::kInt64Max, 5));
  EXPECT_EQ(人->灵石(), base::kInt64Max);
  人->灵石(123);
  EXPECT_EQ(人->灵石(), 123);
}

TEST_F(PlayerRules, AMapWithLordsShowsALordOnAboutHalfItsDeals) {
  auto 人 = 新人生();
  人->地图 = 人->地图字典->at(有领主的地图(2));
  const auto& 领主表 = *人->地图->领主字典;
  const int n = 400;
  int 领主次数 = 0;
  std::set<int32_t> 见到的领主;
  for (int i = 0; i < n; ++i) {
    人->刷新场景交互单位();
    const auto& 中央 = 人->场景交互单位数组[4];
    if (中央 && 中央->类型 == 牌类::领主) {
      ++领主次数;
      EXPECT_FALSE(人->可探索);
      EXPECT_EQ(张数(*人), 1);
      const 领主信息& 行 = 领主表.at(中央->领主索引);
      见到的领主.insert(中央->领主索引);
      EXPECT_EQ(中央->单位->名称, 行.Item1);
      EXPECT_EQ(中央->单位->当前战斗力(), 行.Item2);
      EXPECT_EQ(中央->单位->领主属性, 行);
      EXPECT_GE(中央->等级, 1);
      EXPECT_LE(中央->等级, 10);
      EXPECT_TRUE(中央->可交互);
    } else if (人->可探索) {
      EXPECT_EQ(张数(*人), 15);
    } else {
      EXPECT_EQ(张数(*人), 1);  // a hostile monster
      EXPECT_EQ(中央->类型, 7);
    }
  }
  // 400 deals at one half give 200 with a standard deviation of 10, so the margin of 50 is five of
  // them.
  EXPECT_NEAR(领主次数, n / 2, 50);
  std::set<int32_t> 全部领主;
  for (auto [索引, 行] : 领主表) 全部领主.insert(索引);
  EXPECT_EQ(见到的领主, 全部领主);

  人->地图 = 人->地图字典->at(0);  // no lords
  ASSERT_TRUE(人->地图->领主字典->empty());
  for (int i = 0; i < 200; ++i) {
    人->刷新场景交互单位();
    EXPECT_TRUE(人->可探索);
    for (const auto& 牌 : 人->场景交互单位数组) EXPECT_NE(牌->类型, 8);
  }
}

TEST_F(PlayerRules, LevelStepsFollowTheirTable) {
  auto 人 = 新人生();
  const int n = 40000;
  std::map<int32_t, int> 次数;
  // From level 3 the largest step of 6 reaches 9, below the cap of 10, so no step is cut short and
  // the counts reflect the chances alone.
  for (int i = 0; i < n; ++i) ++次数[人->更新参考等级(3) - 3];
  const double 概率[] = {0.5, 0.25, 0.15, 0.08, 0.015, 0.004, 0.001};
  for (int32_t 步 = 0; 步 <= 6; ++步) {
    const double 期望 = n * 概率[步];
    // The margin is about five standard deviations, plus a little for the rare steps: step 6
    // expects 40 with a margin near 34.6, step 0 expects 20000 with one near 710.
    EXPECT_NEAR(次数[步], 期望, 5 * std::sqrt(期望) + 3) << "step " << 步;
  }
  // Reading 次数 in the loop already creates the keys 0 to 6, so a size of 7 proves that no other
  // step was drawn.
  EXPECT_EQ(次数.size(), 7u);
}

TEST_F(PlayerRules, HerbsOreQiAndRealmsClimbAtMostToLevel10OthersKeepTheReferenceLevel) {
  auto 人 = 新人生();
  // One level under the cap, a step of 1 to 6 always ends at 10, so the climbing kinds can show
  // only 9 and 10.
  人->地图->参考等级 = 9;
  std::map<int32_t, std::set<int32_t>> 等级;
  for (int i = 0; i < 150; ++i) {
    人->刷新场景交互单位();
    for (const auto& 牌 : 人->场景交互单位数组) {
      if (!牌类::持有单位(牌->类型)) 等级[牌->类型].insert(牌->等级);
      if (牌->类型 == 牌类::中立单位) 检查怪物(*牌);
    }
  }
  for (int32_t 类型 : {牌类::药草, 牌类::矿石, 牌类::灵气, 牌类::秘境}) EXPECT_EQ(等级[类型], (std::set<int32_t>{9, 10})) << 类型;
  for (int32_t 类型 : {牌类::功法, 牌类::商人}) EXPECT_EQ(等级[类型], (std::set<int32_t>{9})) << 类型;
}

TEST_F(PlayerRules, AHostileMonsterClearsTheBoardAndStandsAloneAtPosition4) {
  auto 人 = 新人生();
  人->地图 = 概率地图(0.9f, 0.0f, 0.1f);
  // A seed whose draws put the first hostile monster at position 9: the lord roll, then for
  // each herb its kind and its level step, then the hostile monster's kind.
  uint64_t 种子 = 0;
  // Repeats the dealer's draws on a separate generator until a seed gives nine herbs and then a
  // hostile monster. About 3.9 percent of seeds do (0.9^9 × 0.1). The order and number of draws
  // must match the dealer's exactly.
  for (uint64_t s = 1; s < 10000 && 种子 == 0; ++s) {
    engine::Random 模拟(s);
    模拟.uniform_float(0, 1);
    for (int i = 0; i < 15; ++i) {
      if (模拟.uniform_float(0, 1) > 0.9f) {
        if (i == 9) 种子 = s;
        break;
      }
      模拟.uniform_float(0, 1);
    }
  }
  ASSERT_NE(种子, 0u);
  random().reseed(种子);
  // Copying the array shares it, so this handle still names the old board, and same_as can tell a
  // new array from the old one emptied in place.
  const auto 旧 = 人->场景交互单位数组;
  人->刷新场景交互单位();
  EXPECT_FALSE(人->可探索);
  EXPECT_FALSE(人->场景交互单位数组.same_as(旧));
  ASSERT_EQ(张数(*人), 1);
  const auto& 中央 = 人->场景交互单位数组[4];
  ASSERT_NE(中央, nullptr);
  EXPECT_EQ(中央->类型, 7);
  EXPECT_TRUE(中央->可交互);
  检查怪物(*中央);

  // Over many deals: a full board of herbs, or the monster alone.
  int 敌对 = 0;
  const int n = 300;
  for (int i = 0; i < n; ++i) {
    人->刷新场景交互单位();
    if (人->可探索) {
      EXPECT_EQ(张数(*人), 15);
    } else {
      ++敌对;
      EXPECT_EQ(张数(*人), 1);
      EXPECT_EQ(人->场景交互单位数组[4]->类型, 7);
    }
  }
  // A board stays all herbs with chance 0.9^15, about 0.206, so some 238 of the 300 deals should
  // end in a hostile monster.
  EXPECT_NEAR(敌对, n * (1 - std::pow(0.9, 15)), 40);
}

TEST_F(PlayerRules, ANeutralMonsterBlocksEveryThirdCardBeforeIt) {
  auto 人 = 新人生();
  auto 摆 = [&](std::set<int32_t> 中立, std::set<int32_t> 空位 = {}) {
    人->场景交互单位数组 = base::Array<std::shared_ptr<场景交互单位>>(15);
    for (int32_t i = 0; i < 15; ++i)
      if (!空位.count(i)) 人->场景交互单位数组[i] = std::make_shared<场景交互单位>(中立.count(i) ? 6 : 0, 1);
  };
  auto 被挡 = [&] {
    std::set<int32_t> 挡;
    for (int32_t i = 0; i < 15; ++i)
      if (const auto& 牌 = 人->场景交互单位数组[i]; 牌 && !牌->可交互) 挡.insert(i);
    return 挡;
  };
  struct Case {
    std::set<int32_t> 中立, 空位, 被挡;
  };
  // In the fourth row the monster at 14 steps back by three through 11, 8, 5 and 2; slot 8 is
  // empty and is passed over rather than ending the walk.
  const Case cases[] = {
      {{13}, {}, {10, 7, 4, 1}},
      {{2}, {}, {}},  // positions 0 to 2 block nothing
      {{13, 10}, {}, {10, 7, 4, 1}},  // a neutral monster can be blocked, never by itself
      {{14, 5}, {8}, {11, 5, 2}},     // empty slots are skipped
      {{3}, {}, {0}},
  };
  for (const Case& k : cases) {
    摆(k.中立, k.空位);
    人->可探索 = true;
    人->更新场景交互单位状态();
    EXPECT_EQ(被挡(), k.被挡);
  }
  摆({13});
  人->可探索 = false;
  人->更新场景交互单位状态();
  EXPECT_TRUE(被挡().empty());
}

TEST_F(PlayerRules, TheBackpackTakesCopiesTechniquesGainExperienceWeaponsPiecesMaterialsStack) {
  auto 人 = 新人生();
  // The starting kit goes, and both equipment slots are set to -1 because full power throws on an
  // equipped item that is not in the backpack.
  人->背包->clear();
  人->单位->武器 = -1;
  人->单位->功法 = -1;
  auto 书 = 物品(0, 5, 1);
  书->战斗力 = 100;
  换道具表({书, 物品(1, 101, 1), 物品(2, 200, 1), 物品(3, 300, 1, 2)});

  人->道具出入背包(0, 5, 1);
  const auto 副本 = 人->背包->at(5);
  EXPECT_NE(副本, 书);
  EXPECT_EQ(副本->经验(), 0);
  EXPECT_EQ(副本->数量, 0);  // no layer yet
  // The first copy only opened the entry; from here on copies count as experience. The four below
  // bring it from 1 to the limit of 5, which becomes a layer, resets the experience and raises the
  // limit to 6.
  人->道具出入背包(0, 5, 1);
  EXPECT_EQ(副本->经验(), 1);
  EXPECT_EQ(副本->数量, 0);
  人->道具出入背包(0, 5, 4);  // 5 of 5: one layer
  EXPECT_EQ(副本->经验(), 0);
  EXPECT_EQ(副本->数量, 1);
  EXPECT_EQ(副本->经验上限, 6);
  EXPECT_EQ(副本->战斗力, 110);
  EXPECT_EQ(书->战斗力, 100);  // the row is untouched

  人->道具出入背包(0, 101, 1);
  EXPECT_EQ(人->背包->at(101)->经验(), 0);
  EXPECT_EQ(人->背包->at(101)->数量, 1);
  // Unlike a technique, a weapon counts its first piece at once, so after two more it has 3 pieces
  // but only 2 experience.
  人->道具出入背包(0, 101, 2);
  EXPECT_EQ(人->背包->at(101)->经验(), 2);
  EXPECT_EQ(人->背包->at(101)->数量, 3);

  人->道具出入背包(0, 200, 3);
  人->道具出入背包(0, 200, 2);
  EXPECT_EQ(人->背包->at(200)->数量, 5);
  人->道具出入背包(1, 200, 99);  // takes out one piece, whatever v is
  EXPECT_EQ(人->背包->at(200)->数量, 4);

  人->道具出入背包(0, 300, 1);
  // 7 takes a piece out just as 1 does. Losing the last piece removes the entry, which is why
  // taking out 300 again below throws.
  人->道具出入背包(7, 300, 0);
  EXPECT_FALSE(人->背包->contains(300));

  EXPECT_THROW(人->道具出入背包(0, 999, 1), base::DataError);
  EXPECT_THROW(人->道具出入背包(1, 300, 1), base::DataError);
}

TEST_F(PlayerRules, ASecretRealmIsFifteenCopiesOfOneCard) {
  auto 人 = 新人生();
  std::set<int32_t> 种类;
  for (int 次 = 0; 次 < 30; ++次) {
    人->初始化秘境副本(7);
    const auto& 秘境 = 人->破解秘境交互数组;
    ASSERT_EQ(秘境.length(), 15);
    const int32_t 类型 = 秘境[0]->类型;
    种类.insert(类型);
    // The sets hold addresses, so fifteen different ones prove that no two positions share a card
    // or an item.
    std::set<const void*> 牌, 物;
    for (const auto& c : 秘境) {
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->类型, 类型);
      EXPECT_EQ(c->等级, 7);
      牌.insert(c.get());
      if (类型 == 牌类::灵气) {
        EXPECT_EQ(c->数量, 1000);
        EXPECT_EQ(c->道具, nullptr);
      } else {
        ASSERT_NE(c->道具, nullptr);
        EXPECT_EQ(c->道具->索引, 秘境[0]->道具->索引);
        EXPECT_NE(c->道具, 库().道具索引字典.at(c->道具->索引));
        物.insert(c->道具.get());
      }
    }
    EXPECT_EQ(牌.size(), 15u);
    if (类型 != 牌类::灵气) {
      EXPECT_EQ(物.size(), 15u);
    }
  }
  EXPECT_EQ(种类, (std::set<int32_t>{牌类::药草, 牌类::矿石, 牌类::灵气, 牌类::功法}));
}

}  // namespace
