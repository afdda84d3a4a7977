// Item operations: upgrades by experience in their nested order, the growth step in single
// precision with saturation, descriptions per kind and subtype, and alchemy and forging on the
// outcome ladder over small tables of products.
#include <gtest/gtest.h>

#include <pthread.h>

#include <chrono>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "base/Error.h"
#include "base/Numeric.h"
#include "data/道具.h"
#include "rules/概率阶梯.h"
#include "tests/rules/RulesFixture.h"

namespace {

class ItemRules : public RulesFixture {
 protected:
  static std::shared_ptr<道具> 功法(int64_t 战斗力 = 100, int64_t 上限 = 5) {
    auto 书 = 物品(0, 5, 1);
    书->数量 = 0;
    书->战斗力 = 战斗力;
    书->经验上限 = 上限;
    return 书;
  }
};

TEST_F(ItemRules, ExperienceUpgradesInNestedOrderAgainstTheOldBar) {
  struct Case {
    int64_t 经验;
    int64_t 层数, 余下, 上限, 战斗力;
  };
  const Case cases[] = {
      {4, 0, 4, 5, 100},
      {5, 1, 0, 6, 110},    // exactly the bar: once
      {10, 2, 0, 8, 121},
      {11, 2, 1, 8, 121},   // the worked example: the nested upgrade spends the old bar of 5
      {15, 3, 0, 10, 134},
  };
  for (const Case& k : cases) {
    auto 书 = 功法();
    书->经验(k.经验);
    EXPECT_EQ(书->数量, k.层数) << k.经验;
    EXPECT_EQ(书->经验(), k.余下) << k.经验;
    EXPECT_EQ(书->经验上限, k.上限) << k.经验;
    EXPECT_EQ(书->战斗力, k.战斗力) << k.经验;
    EXPECT_EQ(书->武器星级, 1);
  }

  auto 剑 = 物品(1, 101, 1);
  剑->战斗力 = 50;
  剑->经验(11);
  EXPECT_EQ(剑->武器星级, 3);
  EXPECT_EQ(剑->数量, 1);  // stars, not pieces
  EXPECT_EQ(剑->经验(), 1);
  EXPECT_EQ(剑->经验上限, 8);
  EXPECT_EQ(剑->战斗力, 61);

  // Materials and pills never upgrade, however much experience they hold.
  auto 草 = 物品(2, 200, 1);
  草->经验(50);
  EXPECT_EQ(草->数量, 1);
  EXPECT_EQ(草->经验上限, 5);
}

TEST_F(ItemRules, ThePaidUpgradeLeavesTheExperienceAndGrowsInSinglePrecision) {
  auto 书 = 功法(1, 5);
  书->经验(3);
  const int64_t 上限[] = {6, 8, 10, 12, 15, 18, 22};
  for (int64_t 期望 : 上限) {
    书->功法升级(1);
    EXPECT_EQ(书->经验上限, 期望);
    EXPECT_EQ(书->经验(), 3);
  }
  EXPECT_EQ(书->数量, 7);
  EXPECT_EQ(书->战斗力, 8);  // 1 → 2 → 3 → 4 → 5 → 6 → 7 → 8, each a ceiling of × 1.1
  // Paid layers can leave the bar behind: the next check upgrades at once.
  auto 满 = 功法(100, 5);
  满->经验(4);
  满->经验上限 = 3;
  满->功法升级(1);
  EXPECT_EQ(满->数量, 2);
  EXPECT_EQ(满->经验(), 0);

  struct Case {
    int64_t 战斗力, 上限, 新战斗力, 新上限;
  };
  const Case cases[] = {
      {1, 5, 2, 6},
      {50, 27, 55, 33},
      {2147483647, 2147483647, 2147483647, 2147483647},  // saturates instead of overflowing
      {3000000000, 4000000000, 2147483647, 2147483647},
  };
  for (const Case& k : cases) {
    auto 物 = 功法(k.战斗力, k.上限);
    物->功法升级(1);
    EXPECT_EQ(物->战斗力, k.新战斗力) << k.战斗力;
    EXPECT_EQ(物->经验上限, k.新上限) << k.上限;
  }
}

TEST_F(ItemRules, ABarThatIsNotPositiveIsADataErrorNotAnEndlessUpgrade) {
  for (int64_t 上限 : {0, -5}) {
    auto 书 = 功法(100, 上限);
    EXPECT_THROW(书->经验(0), base::DataError);
    auto 剑 = 物品(1, 101, 1);
    剑->经验上限 = 上限;
    EXPECT_THROW(剑->经验(1), base::DataError);
  }
  auto 书 = 功法(100, 0);
  EXPECT_NO_THROW(书->经验(-1));  // below the bar: nothing to do
}

// The upgrade as one nested call per bar, as it was written before it became a loop: the
// loop must give its results exactly.
struct NestedUpgrade {
  int32_t 种类;
  int64_t 数量, 武器星级, 经验, 经验上限, 战斗力;
  bool threw = false;

  void 成长() {
    战斗力 = base::ceil_to_int32(base::f32(战斗力) * 1.1f);
    经验上限 = base::ceil_to_int32(base::f32(经验上限) * 1.2f);
  }
  void 判断() {
    if (经验 < 经验上限) return;
    if (经验上限 <= 0 && (种类 == 0 || 种类 == 1)) throw base::DataError("bar");
    if (种类 == 0) 功法升级(0);
    if (种类 == 1) 武器升级();
  }
  void 功法升级(int32_t v) {
    数量 = base::wrap_add(数量, 1);
    if (v == 0) {
      经验 = base::wrap_sub(经验, 经验上限);
      判断();
    }
    成长();
    判断();
  }
  void 武器升级() {
    武器星级 = base::wrap_add(武器星级, 1);
    经验 = base::wrap_sub(经验, 经验上限);
    判断();
    成长();
    判断();
  }
};

// Runs `f` on a thread with a stack deep enough for a few hundred thousand nested calls.
void with_deep_stack(const std::function<void()>& f) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, size_t{1} << 30);
  pthread_t thread;
  auto run = [](void* p) -> void* {
    (*static_cast<const std::function<void()>*>(p))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&f)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

TEST_F(ItemRules, TheUpgradeLoopGivesTheNestedResultForEveryExperienceUpToThe64BitLimit) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  const int64_t experiences[] = {-1, 0, 1, 4, 5, 6, 10, 11, 15, 99, 1000, 12345, 199999, 2147483647, 2147483648,
                                 4294967296, 999999999999, kMax / 3, kMax - 1, kMax};
  const int64_t bars[] = {-5, 0, 1, 3, 5, 27, 2147483647, 2147483648, 4000000000, 1000000000000, kMax / 7, kMax};
  const int64_t powers[] = {100, 0, -7, 2147483647, 3000000000};
  struct Case {
    int32_t 种类;
    int64_t 经验, 上限, 战斗力;
    int32_t paid;  // -1: the experience is set; 0 or 1: the upgrade is called directly
    NestedUpgrade nested;
  };
  std::vector<Case> cases;
  for (int32_t 种类 : {0, 1, 2})
    for (int64_t 经验 : experiences)
      for (int64_t 上限 : bars)
        for (int64_t 战斗力 : powers)
          for (int32_t paid : {-1, 0, 1}) {
            // The nested form needs one call per bar: only what it can do without its own stack
            // overflowing is compared (a bar over the int32 range comes down to it at once).
            if (上限 > 0 && 经验 / std::min<int64_t>(上限, 2147483647) > 200000) continue;
            // A direct call starts below the bar, as play does.
            const int64_t 起始 = paid < 0 ? 0 : std::min<int64_t>(经验, 上限 - 1);
            cases.push_back({种类, 经验, 上限, 战斗力, paid, NestedUpgrade{种类, 1, 1, 起始, 上限, 战斗力}});
          }
  with_deep_stack([&] {
    for (Case& c : cases) {
      try {
        if (c.paid < 0) {
          c.nested.经验 = c.经验;
          c.nested.判断();
        } else {
          c.nested.功法升级(c.paid);
        }
      } catch (const base::DataError&) {
        c.nested.threw = true;
      }
    }
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.种类 << " experience " << c.经验 << " bar " << c.上限 << " power "
                                    << c.战斗力 << " paid " << c.paid);
    auto 物 = 物品(c.种类, 5, 1);
    物->数量 = 1;
    物->武器星级 = 1;
    物->经验上限 = c.上限;
    物->战斗力 = c.战斗力;
    bool threw = false;
    try {
      if (c.paid < 0) {
        物->经验(c.经验);
      } else {
        物->经验(std::min<int64_t>(c.经验, c.上限 - 1));
        物->功法升级(c.paid);
      }
    } catch (const base::DataError&) {
      threw = true;
    }
    const NestedUpgrade& old = c.nested;
    ASSERT_EQ(threw, old.threw);
    EXPECT_EQ(物->数量, old.数量);
    EXPECT_EQ(物->武器星级, old.武器星级);
    EXPECT_EQ(物->经验(), old.经验);
    EXPECT_EQ(物->经验上限, old.经验上限);
    EXPECT_EQ(物->战斗力, old.战斗力);
  }
  EXPECT_GT(cases.size(), 2000u);


  // Far beyond any stack: a bar of 5 filled to the 64-bit limit ends at once.
  auto 书 = 功法(100, 5);
  auto started = std::chrono::steady_clock::now();
  书->经验(kMax);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
  EXPECT_EQ(书->数量, kMax / 5);
  EXPECT_EQ(书->经验(), kMax % 5);
  EXPECT_EQ(书->经验上限, 2147483647);
  EXPECT_EQ(书->战斗力, 2147483647);
}

TEST_F(ItemRules, DescriptionsByKindAndSubtype) {
  auto 书 = 物品(0, 0, 1, 0, "吐纳术");
  书->功法品质 = "黄阶下品";
  书->战斗力 = 14;
  书->价值(27);
  书->数量 = 2;
  书->经验上限 = 6;
  书->经验(3);
  EXPECT_EQ(书->道具介绍(), "吐纳术(2层)\u3000黄阶下品\u3000战斗力+14\n经验：3/6\n升级需要162灵石");

  auto 剑 = 物品(1, 100, 1, 0, "青锋剑");
  剑->道具品质 = "凡品";
  剑->战斗力 = 30;
  剑->价值(40);
  剑->数量 = 2;
  剑->武器星级 = 3;
  剑->经验(1);
  EXPECT_EQ(剑->道具介绍(), "青锋剑3星\u3000凡品\u3000战斗力+30\n经验：1/5\n价格：80灵石");
  // value × count wraps and then reads as the largest value.
  剑->价值(int64_t{1} << 62);
  剑->数量 = 3;
  EXPECT_EQ(剑->道具介绍(), "青锋剑3星\u3000凡品\u3000战斗力+30\n经验：1/5\n价格：9223372036854775807灵石");
  // So does an upgrade cost whose experience is past its bar.
  书->经验上限 = 2;
  书->价值(27);
  EXPECT_EQ(书->升级所需灵石(), base::kInt64Max);

  auto 草 = 物品(2, 200, 1, 0, "灵芝草");
  草->价值(12);
  草->数量 = 4;
  EXPECT_EQ(草->道具介绍(), "灵芝草\n数量：4\n价值：12灵石");

  auto 丹 = 物品(3, 300, 1, 4, "延寿丹");
  丹->寿命年 = 1;
  丹->寿命月 = 6;
  丹->数量 = 2;
  丹->价值(25);
  EXPECT_EQ(丹->道具介绍(), "延寿丹\u3000寿命+1年6月\n数量：2\n价格：25灵石");
  丹->类型 = 3;
  丹->名称 = "聚气丹";
  丹->天地灵气 = 500;
  EXPECT_EQ(丹->道具介绍(), "聚气丹\u3000天地灵气+500\n数量：2\n价格：25灵石");
  丹->类型 = 2;
  丹->名称 = "力元丹";
  丹->战斗力 = 80;
  EXPECT_EQ(丹->道具介绍(), "力元丹\u3000战斗力+80\n数量：2\n价格：25灵石");
  丹->类型 = 5;
  EXPECT_EQ(丹->道具介绍(), "");
  丹->种类 = 4;
  EXPECT_EQ(丹->道具介绍(), "");
}

TEST_F(ItemRules, TheRefiningLadderAtItsBounds) {
  struct Case {
    float x, s;
    int64_t L;
    int32_t 档;
  };
  const Case cases[] = {
      {0.001f, 1, 5, 0},  {0.0011f, 1, 5, 1}, {0.005f, 1, 5, 1}, {0.02f, 1, 5, 2},  {0.25f, 1, 5, 3},
      {0.5f, 1, 5, 4},    {0.5001f, 1, 5, 5}, {1.0f, 1, 5, 5},
      {0.5001f, 1, 1, 4},  // a level-1 material never fails
      {0.3f, 0, 5, 5},     {0.3f, 0, 1, 4},    // attribute 0: the last row, or "" at level 1
      {0.004f, 4, 9, 0},
  };
  for (const Case& k : cases) EXPECT_EQ(炼制档位(k.x, k.s, k.L), k.档) << k.x << " " << k.s << " " << k.L;
  const int32_t 变化[] = {5, 4, 3, 1, 0, -1};
  for (int32_t 档 = 0; 档 < 6; ++档) EXPECT_EQ(炼制等级变化(档), 变化[档]);
}

class Refining : public ItemRules {
 protected:
  void SetUp() override {
    ItemRules::SetUp();
    人 = 新人生(100);
    std::vector<std::shared_ptr<道具>> 行 = {物品(2, 200, 1, 0), 物品(2, 201, 5, 0), 物品(2, 202, 9, 1), 物品(2, 203, 5, 1)};
    for (int32_t 等级 = 1; 等级 <= 10; ++等级) {
      行.push_back(物品(3, 300 + 2 * 等级, 等级, 2));
      行.push_back(物品(3, 301 + 2 * 等级, 等级, 3));
      if (等级 != 7) 行.push_back(物品(1, 100 + 等级, 等级));  // no weapon of level 7
    }
    换道具表(行);
  }
  std::shared_ptr<玩家> 人;
};

TEST_F(Refining, AlchemyOutcomesFollowTheLadderAndPickAPillOfTheOutcomeLevel) {
  auto 草 = 库().道具索引字典.at(201);  // level 5
  const std::map<std::string, int64_t> 等级 = {{"药神转世", 10}, {"药仙转世", 9}, {"药王转世", 8},
                                              {"聚精会神", 6},  {"", 5},        {"操作失误", 4}};
  std::map<std::string, int> 次数;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    草->炼丹();
    const std::string 名称 = 字段<base::NullableString>(*草, "炼丹操作名称").str();
    ++次数[名称];
    ASSERT_TRUE(等级.count(名称)) << 名称;
    EXPECT_EQ(字段<int64_t>(*草, "丹药等级"), 等级.at(名称));
    ASSERT_NE(草->丹药, nullptr);
    EXPECT_EQ(草->丹药->等级, 等级.at(名称));
    EXPECT_EQ(草->丹药, 库().道具索引字典.at(草->丹药->索引));  // the table's row
  }
  const std::pair<const char*, double> 概率[] = {{"药神转世", 0.001}, {"药仙转世", 0.004}, {"药王转世", 0.015},
                                                {"聚精会神", 0.23},  {"", 0.25},        {"操作失误", 0.5}};
  for (auto [名称, p] : 概率) EXPECT_NEAR(次数[名称], n * p, 5 * std::sqrt(n * p) + 3) << 名称;
}

TEST_F(Refining, LevelsAreClampedAndTheAttributeDecides) {
  auto 低 = 库().道具索引字典.at(200);  // a level-1 herb
  人->单位->属性->set("炼丹", 0);
  for (int i = 0; i < 200; ++i) {
    低->炼丹();
    EXPECT_EQ(字段<base::NullableString>(*低, "炼丹操作名称"), "");
    EXPECT_EQ(低->丹药->等级, 1);
  }
  auto 中 = 库().道具索引字典.at(201);
  for (int i = 0; i < 200; ++i) {
    中->炼丹();
    EXPECT_EQ(字段<base::NullableString>(*中, "炼丹操作名称"), "操作失误");
    EXPECT_EQ(中->丹药->等级, 4);
  }
  auto 矿 = 库().道具索引字典.at(202);  // a level-9 ore
  人->单位->属性->set("炼器", 100000);
  for (int i = 0; i < 200; ++i) {
    矿->炼器();
    EXPECT_EQ(字段<base::NullableString>(*矿, "炼器操作名称"), "器神转世");
    EXPECT_EQ(字段<int64_t>(*矿, "武器等级"), 10);
    EXPECT_EQ(矿->武器->种类, 1);
    EXPECT_EQ(矿->武器->等级, 10);
  }
  EXPECT_EQ(字段<base::NullableString>(*矿, "炼丹操作名称"), nullptr);  // forging leaves alchemy alone

  // A level without a product is an error: level 5 + 1 + 1 … never 7 here, so go straight there.
  auto 无 = 物品(2, 299, 6, 1);
  人->单位->属性->set("炼器", 0);  // 6 − 1 = 5: exists
  无->炼器();
  EXPECT_EQ(无->武器->等级, 5);
  无->等级 = 8;  // 8 − 1 = 7: no weapon of level 7
  EXPECT_THROW(无->炼器(), base::DataError);
}

}  // namespace
