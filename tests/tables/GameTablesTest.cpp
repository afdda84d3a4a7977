// The game's own tables, loaded as the game loads them, checked for what the rules rely on:
// every map's monster draw meets a monster, every level has the items that cards, merchants,
// alchemy and forging pick from, the starter and gift items exist with the right kind, and the
// numbers stay inside the widths the rules compute in. A table edit that breaks one fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "base/Numeric.h"
#include "data/资源.h"
#include "framework/方法.h"
#include "tests/utility/EngineFixture.h"

namespace {

constexpr int32_t kLargestRewardMultiplier = 100;  // a monster card's qi reward × its multiplier, in int32
constexpr int32_t kLargestPowerMultiplier = 10;    // a monster's power × its level's multiplier
constexpr int64_t kLowestTalent = 10;              // a realm's need × 100 / talent, in int32

class GameTablesTest : public EngineFixture {
 protected:
  // 初始化 throws on a table it cannot load. gtest then records a fatal failure and skips the test
  // body, so the tests below may read the store directly.
  void SetUp() override {
    start("2024-03-03 14:05:09", 7, XIUXIAN_ASSETS);
    资源::单例().初始化();
  }
  资源& r() { return 资源::单例(); }
};

TEST_F(GameTablesTest, LoadWithoutAnError) {
  EXPECT_TRUE(r().可以开始()) << r().加载错误();
  EXPECT_GE(r().地图字典.size(), 8);
  EXPECT_EQ(r().修为字典.size(), 91);
  EXPECT_EQ(r().道具字典.size(), 4);
}

TEST_F(GameTablesTest, MapsRiseFromLevelOneToTenAndMapZeroIsSafe) {
  const 地图& first = *r().地图字典.at(0);
  EXPECT_NE(first.领主, 1);
  EXPECT_TRUE(first.领主字典->empty());
  // Hostile monsters stand last on the chance ladder. With a chance of 0 the running sum does not
  // grow at that step, so no draw can stop there.
  EXPECT_EQ(first.敌对怪概率, 0.0f);
  int32_t last_level = 0, maps_with_lords = 0;
  for (auto [index, map] : r().地图字典) {
    SCOPED_TRACE(map->名称.str());
    // Levels may repeat but not fall from one map to the next: 1, 2, 2, 3 passes, while 1, 3, 2
    // fails at the third map.
    EXPECT_GE(map->参考等级, std::max(1, last_level));
    EXPECT_LE(map->参考等级, 10);
    last_level = map->参考等级;
    float sum = 0;
    for (float p : {map->药草概率, map->矿石概率, map->天地灵气概率, map->功法概率, map->秘境概率, map->商人概率,
                    map->中立怪概率, map->敌对怪概率}) {
      EXPECT_GE(p, 0.0f);
      sum += p;
    }
    // A draw from 0 to 1 takes the first kind whose running sum reaches it, and what is left over
    // goes to herbs. With herbs 0.5 and ore 0.6, ore would get only 0.5 and no later kind could
    // come up. The small margin allows for float rounding.
    EXPECT_LE(sum, 1.0f + 1e-6f);
    // 地图战力 parses this text anew at each draw, so a bad one would throw in the middle of play.
    EXPECT_NO_THROW(方法::解析范围(map->怪物战斗力.view()));
    if (map->领主 == 1 && !map->领主字典->empty()) ++maps_with_lords;
    for (auto [key, lord] : *map->领主字典) {
      // Item1 to Item4 hold the row's 名称, 战斗力, 天地灵气 and 灵石.
      EXPECT_FALSE(lord.Item1.empty());
      EXPECT_GT(lord.Item2, 0);
      EXPECT_GE(lord.Item3, 0);
      EXPECT_GE(lord.Item4, 0);
    }
  }
  EXPECT_EQ(r().地图字典.at(0)->参考等级, 1);
  EXPECT_EQ(last_level, 10);
  // Without one flagged map that has lords, the lord checks above would pass by never running.
  EXPECT_GT(maps_with_lords, 0);
}

TEST_F(GameTablesTest, EveryPowerAMapCanDrawMeetsAMonster) {
  ASSERT_TRUE(r().怪物字典.contains(0)) << "monster 0 is the fallback";
  std::vector<std::pair<int32_t, int32_t>> spans;
  for (auto [index, monster] : r().怪物字典) {
    SCOPED_TRACE(monster->名称.str());
    EXPECT_LE(monster->战斗力最小值, monster->战斗力最大值);
    EXPECT_GE(monster->天地灵气, 0);
    // 2147483647 / 100 gives 21474836 as the largest reward that can still be multiplied by 100 in
    // int32.
    EXPECT_LE(monster->天地灵气, base::kInt32Max / kLargestRewardMultiplier);
    EXPECT_LE(monster->战斗力最大值, base::kInt32Max / kLargestPowerMultiplier);
    EXPECT_GE(monster->灵石, 0);
    spans.emplace_back(monster->战斗力最小值, monster->战斗力最大值);
  }
  // Sorted by lower bound, the spans can be joined in a single pass for each map.
  std::sort(spans.begin(), spans.end());
  for (auto [index, map] : r().地图字典) {
    方法::范围 range = 方法::解析范围(map->怪物战斗力.view());
    // The map's draw never gives its upper bound (unless the bounds are equal).
    const int64_t want_high = range.上限 > range.下限 ? int64_t{range.上限} - 1 : range.下限;
    // Everything from the map's lower bound up to covered_to meets a monster; it starts one below
    // that bound, as nothing is covered yet. The 64-bit type keeps the - 1 here and the + 1 below
    // from overflowing.
    int64_t covered_to = int64_t{range.下限} - 1;
    // A span extends the cover only if it starts no later than the next uncovered power. For a map
    // of 1-10 and spans 1-5 and 8-20, cover stops at 5 because 8 > 6; 9 is wanted, so the check
    // fails and names power 6.
    for (auto [low, high] : spans)
      if (low <= covered_to + 1) covered_to = std::max<int64_t>(covered_to, high);
    EXPECT_GE(covered_to, want_high) << map->名称.str() << ": power " << covered_to + 1 << " of "
                                     << map->怪物战斗力.str() << " meets no monster";
  }
}

TEST_F(GameTablesTest, RealmsRunFromZeroToNinetyWithinTheRulesArithmetic) {
  int64_t power = 0, last_need = 0;
  for (int32_t realm = 0; realm <= 90; ++realm) {
    ASSERT_TRUE(r().修为字典.contains(realm)) << "realm " << realm;
    const 修为& row = *r().修为字典.at(realm);
    SCOPED_TRACE(row.名称.str());
    EXPECT_FALSE(row.名称.empty());
    // Realm 90 is the last, so its 天地灵气 is left unchecked: there is no further realm to reach.
    if (realm < 90) {
      EXPECT_GT(row.天地灵气, 0);
      EXPECT_GE(row.天地灵气, last_need);
      // Dividing by the lowest talent gives the largest result. A need of 214748364 becomes
      // 2147483640 and fits; one more gives 2147483650 and does not.
      EXPECT_LE(row.天地灵气 * 100 / kLowestTalent, base::kInt32Max);
      last_need = row.天地灵气;
    }
    EXPECT_GT(row.战斗力, 0);
    EXPECT_GT(row.年龄, 0);
    EXPECT_LE(row.年龄 * 12, base::kInt32Max);
    // A realm's row adds to the power of those before it, so the highest realm's power is the sum
    // of all 91 rows.
    power += row.战斗力;
  }
  EXPECT_LE(power * 10, base::kInt32Max) << "the power of the highest realm leaves too little room";
}

TEST_F(GameTablesTest, EveryLevelHasTheItemsThatAreDrawn) {
  struct Want {
    const char* what;
    int32_t kind;
    int32_t subtype;  // -1: any
  };
  const Want wants[] = {{"herb", 2, 0},       {"ore", 2, 1},     {"technique", 0, -1}, {"weapon", 1, -1},
                        {"power pill", 3, 2}, {"qi pill", 3, 3}, {"lifespan pill", 3, 4}};
  // Indexed by kind: kind k owns the indices from 100k to 100k + 99, so item 204 must be of kind
  // 2.
  const std::pair<int32_t, int32_t> index_ranges[] = {{0, 99}, {100, 199}, {200, 299}, {300, 399}};
  for (int32_t kind = 0; kind < 4; ++kind) {
    ASSERT_TRUE(r().道具字典.contains(kind)) << "kind " << kind;
    for (auto [index, item] : r().道具字典.at(kind)) {
      SCOPED_TRACE(item->名称.str());
      EXPECT_EQ(item->种类, kind);
      EXPECT_GE(index, index_ranges[kind].first);
      EXPECT_LE(index, index_ranges[kind].second);
      // Compares the pointers, not the contents: both tables must share one record, or a change
      // made through one would not show in the other.
      EXPECT_EQ(r().道具索引字典.at(index), item);
      EXPECT_GT(item->价值(), 0);
      EXPECT_EQ(item->基础价值, item->价值()) << "a 数量 before 价值 multiplies the base value";
      EXPECT_LE(item->战斗力, base::kInt32Max);
    }
  }
  for (int64_t level = 1; level <= 10; ++level) {
    for (const Want& want : wants) {
      // One matching item is enough for each of the 70 pairs of level and want; the message names
      // the pair that has none.
      bool found = false;
      for (auto [index, item] : r().道具字典.at(want.kind))
        found = found || (item->等级 == level && (want.subtype < 0 || item->类型 == want.subtype));
      EXPECT_TRUE(found) << "no " << want.what << " of level " << level;
    }
  }
}

TEST_F(GameTablesTest, StarterAndGiftItemsExistWithTheirKinds) {
  struct Want {
    int32_t index;
    int32_t kind;
    int32_t subtype;  // -1: any
  };
  std::vector<Want> wants{{100, 1, -1}, {90, 0, -1},  {92, 0, -1},  {93, 0, -1},  {190, 1, -1}, {204, 2, 0},
                          {214, 2, 1},  {208, 2, -1}, {218, 2, -1}, {303, 3, -1}, {304, 3, -1}, {318, 3, -1},
                          {328, 3, -1}};
  for (int32_t technique = 0; technique <= 6; ++technique) wants.push_back({technique, 0, -1});
  for (const Want& want : wants) {
    SCOPED_TRACE(want.index);
    const auto* item = r().道具索引字典.find(want.index);
    // Stops the test here, because the next check reads through the pointer.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ((*item)->种类, want.kind);
    if (want.subtype >= 0) {
      EXPECT_EQ((*item)->类型, want.subtype);
    }
  }
}

TEST_F(GameTablesTest, MountsRunWithoutGapsFromAFreeOneWithRisingEscapeChances) {
  ASSERT_FALSE(r().坐骑字典.empty());
  bool bought = false, advert = false;
  // Below any valid chance, so the first mount may have a chance of 0 and still count as rising.
  float last = -1;
  for (int32_t index = 0; index < r().坐骑字典.size(); ++index) {
    // With as many entries as indices tried, finding each one from 0 to size - 1 also proves there
    // are no others.
    ASSERT_TRUE(r().坐骑字典.contains(index)) << "mount " << index;
    const 坐骑信息& mount = r().坐骑字典.at(index);
    if (index == 0) {
      EXPECT_EQ(mount.Item2, 0);
    }
    // Item2 is the price: 0 is free, a positive number is paid, and -1 marks a mount gained
    // through an advert.
    EXPECT_GE(mount.Item2, -1);
    bought = bought || mount.Item2 > 0;
    advert = advert || mount.Item2 == -1;
    EXPECT_GT(mount.Item3, last);
    EXPECT_LE(mount.Item3, 1.0f);
    last = mount.Item3;
  }
  EXPECT_TRUE(bought);
  EXPECT_TRUE(advert);
}

}  // namespace
