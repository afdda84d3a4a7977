// The encounter card: its ladders at their exact bounds, monster choice and level, what a dealt
// card holds over small item tables, the yields and crits (a fixed seed, so the counts below are
// the same on every run), the crack roll, rewards with their integer widths, and the texts.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "base/Error.h"
#include "data/场景交互单位.h"
#include "data/地图.h"
#include "data/怪物.h"
#include "rules/概率阶梯.h"
#include "tests/rules/RulesFixture.h"

namespace {

using 牌 = 场景交互单位;

class CardRules : public RulesFixture {
 protected:
  void SetUp() override {
    RulesFixture::SetUp();
    人 = 新人生(100);
  }
  void 设技能(std::string_view 名称, int32_t 值) { 人->单位->属性->set(std::string(名称), 值); }
  // A map of its own for monster choice: only its power range matters.
  void 地图战力(std::string 范围) {
    auto m = std::make_shared<地图>();
    m->怪物战斗力 = std::move(范围);
    人->地图 = m;
  }
  static std::shared_ptr<怪物> 怪(int32_t 索引, int32_t 下, int32_t 上) {
    auto g = std::make_shared<怪物>();
    g->索引 = 索引;
    g->名称 = "怪" + std::to_string(索引);
    g->战斗力最小值 = 下;
    g->战斗力最大值 = 上;
    return g;
  }
  // Within a generous band around n·p; the seed is fixed, so this only has to hold once.
  static void 约等于(int 次数, int n, double p, const char* 说明) {
    const double 期望 = n * p;
    EXPECT_NEAR(次数, 期望, 5 * std::sqrt(期望) + 3) << 说明;
  }

  std::shared_ptr<玩家> 人;
};

TEST_F(CardRules, LaddersTakeTheFirstRowWhoseBoundTheDrawDoesNotExceed) {
  牌 c(牌类::中立单位, 1);
  const auto& 等级概率 = 字段<base::Array<float>>(c, "怪物等级概率");
  float 总和 = 0;
  for (float p : 等级概率) 总和 += p;
  EXPECT_EQ(总和, 0.9998999f);
  const std::pair<float, int32_t> 等级[] = {
      {0.0f, 0}, {0.5f, 0}, {0.50001f, 1}, {0.75f, 1}, {0.75001f, 2}, {0.9f, 2},
      {总和, 9}, {std::nextafter(总和, 2.0f), -1}, {1.0f, -1},
  };
  for (auto [x, 档] : 等级) EXPECT_EQ(累计概率档位(x, 等级概率), 档) << x;

  const auto& 暴击概率 = 字段<base::Array<float>>(c, "药草暴击概率");
  struct Crit {
    float x, s;
    int32_t 档;
  };
  const Crit 暴击[] = {
      {0.0f, 1, 0},  {0.001f, 1, 0}, {0.0011f, 1, 1}, {0.004f, 1, 1}, {0.015f, 1, 2}, {0.08f, 1, 3},
      {0.15f, 1, 4}, {0.25f, 1, 5},  {0.2501f, 1, -1}, {1.0f, 1, -1},
      {1e-7f, 0, -1},  // skill 0 never crits (only an exact 0 would)
      {1.0f, 4, 5},  {0.6f, 4, 4},   {0.61f, 4, 5},  {0.004f, 4, 0}, {0.0041f, 4, 1},
  };
  for (const Crit& k : 暴击) EXPECT_EQ(暴击档位(k.x, k.s, 暴击概率), k.档) << k.x << " at " << k.s;

  const std::pair<float, int32_t> 步进[] = {
      {0.0f, 0}, {0.5f, 0}, {std::nextafter(0.5f, 1.0f), 1}, {0.75f, 1}, {0.9f, 2}, {0.98f, 3},
      {0.995f, 4}, {0.999f, 5}, {std::nextafter(0.999f, 1.0f), 6}, {1.0f, 6},
  };
  for (auto [r, 级] : 步进) EXPECT_EQ(参考等级步进(r), 级) << r;
}

TEST_F(CardRules, MonsterLevelsFollowTheTableWithTheirMultipliers) {
  const std::map<int32_t, std::pair<float, int32_t>> 倍率 = {
      {1, {1.0f, 1}}, {2, {1.5f, 2}}, {3, {2.0f, 4}}, {4, {2.5f, 6}}, {5, {3.0f, 10}},
      {6, {4.0f, 15}}, {7, {5.0f, 20}}, {8, {6.0f, 30}}, {9, {7.0f, 50}}, {10, {10.0f, 100}},
  };
  std::map<int32_t, int> 次数;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    牌 c(牌类::中立单位, 3);
    c.更新怪物等级();
    if (c.奖励倍率 == 0) {  // above the table's sum: the card stays as dealt
      EXPECT_EQ(c.等级, 3);
      EXPECT_EQ(c.战斗力倍率, 0.0f);
      continue;
    }
    ++次数[c.等级];
    EXPECT_EQ(std::make_pair(c.战斗力倍率, c.奖励倍率), 倍率.at(c.等级));
  }
  约等于(次数[1], n, 0.5, "level 1");
  约等于(次数[2], n, 0.25, "level 2");
  约等于(次数[3], n, 0.15, "level 3");
  约等于(次数[4], n, 0.07, "level 4");
  约等于(次数[5], n, 0.02, "level 5");
}

TEST_F(CardRules, AMonsterIsChosenAmongThoseCoveringTheMapsPowerDraw) {
  库().怪物字典.clear();
  库().怪物字典.add(0, 怪(0, 1, 2));
  库().怪物字典.add(1, 怪(1, 10, 20));
  库().怪物字典.add(2, 怪(2, 15, 30));
  库().怪物字典.add(3, 怪(3, 40, 50));
  struct Case {
    const char* 范围;
    std::set<int32_t> 可能;
  };
  const Case cases[] = {
      {"15-16", {1, 2}},  // the map's draw leaves out its upper bound: always 15
      {"20-20", {1, 2}},  // both monster bounds are inclusive
      {"30-31", {2}},
      {"35-40", {0}},     // 35 … 39: nobody covers them, so the fallback
      {"50-51", {3}},
  };
  for (const Case& k : cases) {
    地图战力(k.范围);
    std::set<int32_t> 见到;
    for (int i = 0; i < 60; ++i) {
      牌 c(牌类::中立单位, 1);
      c.选择怪物();
      见到.insert(c.怪物->索引);
      EXPECT_EQ(c.怪物, 库().怪物字典.at(c.怪物->索引));  // the table's own record
    }
    EXPECT_EQ(见到, k.可能) << k.范围;
  }
  地图战力("abc");
  牌 坏(6, 1);
  EXPECT_THROW(坏.选择怪物(), base::DataError);
}

TEST_F(CardRules, HerbOreAndTechniqueCardsHoldTableRowsOfTheirLevel) {
  换道具表({物品(2, 200, 1, 0), 物品(2, 201, 1, 0), 物品(2, 202, 1, 1), 物品(2, 203, 2, 0),
            物品(0, 0, 1), 物品(0, 1, 1), 物品(0, 2, 2)});
  const auto& 行 = 库().道具索引字典;
  struct Case {
    int32_t 类型, 等级;
    std::shared_ptr<道具> 期望;
  };
  const Case cases[] = {
      {牌类::药草, 1, 行.at(200)},  // the first in table order
      {牌类::矿石, 1, 行.at(202)},
      {牌类::药草, 2, 行.at(203)},
      {牌类::药草, 3, nullptr},  // nothing of that level: fails only when flipped
      {牌类::矿石, 2, nullptr},
  };
  for (const Case& k : cases) {
    牌 c(k.类型, k.等级);
    c.确定道具();
    EXPECT_EQ(c.道具, k.期望) << k.类型 << " level " << k.等级;
  }

  std::set<int32_t> 功法;
  for (int i = 0; i < 40; ++i) {
    牌 c(牌类::功法, 1);
    c.确定道具();
    功法.insert(c.道具->索引);
    EXPECT_EQ(c.道具, 行.at(c.道具->索引));
  }
  EXPECT_EQ(功法, (std::set<int32_t>{0, 1}));
  牌 没有(牌类::功法, 5);
  EXPECT_THROW(没有.确定道具(), base::DataError);

  for (int32_t 类型 : {牌类::灵气, 牌类::中立单位, 牌类::敌对单位, 牌类::领主}) {
    牌 c(类型, 1);
    c.确定道具();
    EXPECT_EQ(c.道具, nullptr);
    EXPECT_EQ(c.商人背包, nullptr);
  }
}

TEST_F(CardRules, AMerchantStocksCopiesOfUpToFiveDifferentItemsOfItsLevelOrLower) {
  // Three items of level 1 or lower, the rest above.
  换道具表({物品(2, 200, 1, 0), 物品(0, 3, 2), 物品(3, 300, 1, 2), 物品(1, 100, 1), 物品(1, 101, 4)});
  std::set<std::vector<int32_t>> 顺序;
  for (int i = 0; i < 30; ++i) {
    牌 c(牌类::商人, 1);
    c.确定道具();
    ASSERT_EQ(c.商人背包->size(), 3);
    std::vector<int32_t> 索引;
    for (const auto& 物 : *c.商人背包) {
      索引.push_back(物->索引);
      EXPECT_NE(物, 库().道具索引字典.at(物->索引));  // a copy, not the row
    }
    顺序.insert(索引);
    std::sort(索引.begin(), 索引.end());
    EXPECT_EQ(索引, (std::vector<int32_t>{100, 200, 300}));
  }
  EXPECT_GT(顺序.size(), 1u);  // in random order

  牌 高(5, 4);
  高.确定道具();
  ASSERT_EQ(高.商人背包->size(), 5);
  std::set<int32_t> 不同;
  for (const auto& 物 : *高.商人背包) 不同.insert(物->索引);
  EXPECT_EQ(不同.size(), 5u);

  牌 空(5, 0);
  空.确定道具();
  EXPECT_TRUE(空.商人背包->empty());
}

TEST_F(CardRules, ASecretRealmCardSealsTheCurrentPlayersRealm) {
  const auto 旧 = 人->破解秘境交互数组;
  牌 c(牌类::秘境, 6);
  c.确定道具();
  EXPECT_FALSE(人->破解秘境交互数组.same_as(旧));
  EXPECT_EQ(人->破解秘境交互数组[0]->等级, 6);
}

TEST_F(CardRules, YieldCritsFollowTheSkillScaledTiers) {
  const int n = 20000;
  std::map<int32_t, int> 次数;
  for (int i = 0; i < n; ++i) {
    牌 c(牌类::药草, 1);
    c.计算药草产量();
    EXPECT_EQ(c.暴击, c.数量 != 1);
    EXPECT_EQ(c.暴击倍数, c.数量);
    ++次数[c.数量];
  }
  // Skill 100: the tiers' chances minus the rarer ones before them.
  约等于(次数[100], n, 0.001, "×100");
  约等于(次数[20], n, 0.003, "×20");
  约等于(次数[10], n, 0.011, "×10");
  约等于(次数[5], n, 0.065, "×5");
  约等于(次数[3], n, 0.07, "×3");
  约等于(次数[2], n, 0.1, "×2");
  约等于(次数[1], n, 0.75, "no crit");

  // Each yield reads its own skill.
  设技能("种植", 0);
  设技能("采矿", 400);
  设技能("智慧", 100);
  int 矿石暴击 = 0, 功法暴击 = 0;
  for (int i = 0; i < 2000; ++i) {
    牌 草(0, 1), 矿(1, 1), 书(3, 1);
    草.计算药草产量();
    矿.计算矿石产量();
    书.计算功法数量();
    EXPECT_FALSE(草.暴击);
    EXPECT_EQ(草.数量, 1);
    EXPECT_TRUE(矿.暴击);  // skill 400 makes the ×2 tier certain
    EXPECT_GE(矿.数量, 2);
    矿石暴击 += 矿.暴击;
    功法暴击 += 书.暴击;
  }
  EXPECT_EQ(矿石暴击, 2000);
  约等于(功法暴击, 2000, 0.25, "technique crits at 智慧 100");

  // A flip without a crit resets the amount but leaves the multiple of an earlier crit.
  牌 c(牌类::矿石, 1);
  c.计算矿石产量();
  const int32_t 倍数 = c.暴击倍数;
  设技能("采矿", 0);
  c.计算矿石产量();
  EXPECT_FALSE(c.暴击);
  EXPECT_EQ(c.数量, 1);
  EXPECT_EQ(c.暴击倍数, 倍数);
}

TEST_F(CardRules, QiAmountByLevelAndTheCrackRollByFormations) {
  const int32_t 灵气[] = {1, 3, 10, 30, 100, 300, 1000, 3000, 10000, 30000};
  for (int32_t 等级 = 1; 等级 <= 10; ++等级) {
    牌 c(牌类::灵气, 等级);
    c.计算灵气数量();
    EXPECT_EQ(c.数量, 灵气[等级 - 1]);
  }
  牌 越界(2, 11);
  EXPECT_THROW(越界.计算灵气数量(), base::DataError);

  struct Case {
    int32_t 阵法, 等级;
    float 概率;
  };
  const Case cases[] = {{100, 1, 0.10f}, {100, 10, 0.01f}, {50, 2, 0.5f * 0.09f}, {0, 1, 0.0f}, {1000, 1, 1.0f}};
  for (const Case& k : cases) {
    设技能("阵法", k.阵法);
    牌 c(牌类::秘境, k.等级);
    c.计算破解几率();
    EXPECT_EQ(c.破解概率, k.概率) << k.阵法 << " at level " << k.等级;
  }
  设技能("阵法", 100);
  int 破解 = 0;
  for (int i = 0; i < 20000; ++i) {
    牌 c(牌类::秘境, 1);
    c.阵法破解 = true;
    c.计算破解几率();
    破解 += c.阵法破解;
  }
  约等于(破解, 20000, 0.1, "cracks at 阵法 100, level 1");
}

TEST_F(CardRules, RewardsKeepTheirIntegerWidths) {
  auto 种 = std::make_shared<怪物>();
  牌 c(牌类::敌对单位, 1);
  c.怪物 = 种;
  struct Case {
    int64_t 灵石;
    int32_t 灵气, 倍率;
    int64_t 灵石奖励, 灵气奖励;
  };
  const Case cases[] = {
      {1000, 300, 100, 100000, 30000},
      {int64_t{1} << 62, 21474836, 4, 0, 85899344},          // 64-bit product wraps to 0
      {7, 21474837, 100, 700, 2147483700LL - 4294967296LL},  // formed at 32 bits, then widened
      {5, 5, 0, 0, 0},                                        // the rare unrolled level
  };
  for (const Case& k : cases) {
    种->灵石 = k.灵石;
    种->天地灵气 = k.灵气;
    c.奖励倍率 = k.倍率;
    EXPECT_EQ(c.灵石奖励(), k.灵石奖励);
    EXPECT_EQ(c.灵气奖励(), k.灵气奖励);
  }
  牌 主(8, 1);
  主.奖励倍率 = 100;
  主.单位 = std::make_shared<单位>();
  主.单位->初始化领主单位({0, 领主信息{"黑风老妖", 330, 660, 540}});
  EXPECT_EQ(主.灵石奖励(), 540);
  EXPECT_EQ(主.灵气奖励(), 660);
  牌 草(0, 1);
  EXPECT_THROW(草.灵石奖励(), base::DataError);
}

TEST_F(CardRules, FaceAndFlyingTexts) {
  牌 草(0, 3);
  草.数量 = 5;
  EXPECT_EQ(草.名称(), "<color=#008d92>3级药草</color>");
  EXPECT_EQ(草.飞行道具名称(), "3级药草×5");
  EXPECT_EQ(草.交互结果名称(), "3级药草×5");
  牌 商(5, 1);
  EXPECT_EQ(商.名称(), "<color=#ffffff>1级商人</color>");
  牌 气(2, 4);
  气.计算灵气数量();
  EXPECT_EQ(气.名称(), "<color=#c82ec3>4级灵气</color>");
  EXPECT_EQ(气.飞行道具名称(), "4级灵气×30");

  牌 书(3, 6);
  书.道具 = 物品(0, 9, 6, 0, "太虚剑经");
  书.数量 = 3;
  EXPECT_EQ(书.名称(), "<color=#f74c00>太虚剑经</color>");
  EXPECT_EQ(书.飞行道具名称(), "太虚剑经×3");

  牌 狼(7, 2);
  怪物 种;
  种.名称 = "山狼";
  狼.单位 = std::make_shared<单位>();
  狼.单位->初始化怪物单位(种, 250);
  EXPECT_EQ(狼.名称(), "<color=#12ff00><size=20>战斗力250</size>\n山狼</color>");
  狼.单位->当前战斗力(-3);
  EXPECT_EQ(狼.名称(), "<color=#12ff00><size=20>战斗力0</size>\n山狼</color>");
  EXPECT_EQ(狼.飞行道具名称(), "2级敌对单位×1");

  牌 空(3, 1);
  EXPECT_THROW(空.名称(), base::DataError);
}

}  // namespace
