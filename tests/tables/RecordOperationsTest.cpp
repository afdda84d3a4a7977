#include <gtest/gtest.h>

#include <set>

#include "base/Error.h"
#include "base/Numeric.h"
#include "data/地图.h"
#include "data/怪物.h"
#include "data/道具.h"
#include "framework/方法.h"
#include "tests/utility/EngineFixture.h"

namespace {

class RecordOperationsTest : public EngineFixture {
 protected:
  void SetUp() override { start(); }

  static 地图 map_with(std::initializer_list<float> chances) {
    地图 m;
    float* fields[] = {&m.药草概率, &m.矿石概率, &m.天地灵气概率, &m.功法概率,
                       &m.秘境概率, &m.商人概率, &m.中立怪概率, &m.敌对怪概率};
    int i = 0;
    for (float c : chances) *fields[i++] = c;
    return m;
  }
  // The kind the ladder gives for a draw x, written out from the rules.
  static int32_t ladder(const 地图& m, float x) {
    const float chances[] = {m.药草概率, m.矿石概率, m.天地灵气概率, m.功法概率,
                             m.秘境概率, m.商人概率, m.中立怪概率, m.敌对怪概率};
    float sum = 0;
    for (int32_t k = 0; k < 8; ++k)
      if (x <= (sum += chances[k])) return k;
    return 0;
  }
};

TEST_F(RecordOperationsTest, CardKindsFollowTheChanceLadderWithHerbsForTheRest) {
  const 地图 maps[] = {
      map_with({}),                                               // all zero: herbs only
      map_with({0, 0, 0, 0, 0, 0, 0, 0.5f}),                      // half hostile, the rest herbs
      map_with({0.24f, 0.2f, 0.26f, 0.08f, 0.04f, 0.06f, 0.12f}),  // the first map's
      map_with({0, 1.0f}),
  };
  for (const 地图& m : maps) {
    engine::Random twin = e->random();
    std::set<int32_t> kinds;
    for (int i = 0; i < 3000; ++i) {
      int32_t kind = m.判断交互单位();
      ASSERT_EQ(kind, ladder(m, twin.uniform_float(0.0f, 1.0f)));
      kinds.insert(kind);
    }
    EXPECT_LE(*kinds.rbegin(), 7);
    if (&m == &maps[0]) {
      EXPECT_EQ(kinds, (std::set<int32_t>{0}));
    }
    if (&m == &maps[1]) {
      EXPECT_EQ(kinds, (std::set<int32_t>{0, 7}));
    }
  }
}

TEST_F(RecordOperationsTest, ADrawEqualToARunningSumTakesThatKind) {
  engine::Random twin = e->random();
  float x = twin.uniform_float(0.0f, 1.0f);
  地图 m = map_with({0.0f, x, 1.0f});
  EXPECT_EQ(m.判断交互单位(), x == 0.0f ? 0 : 1);
}

TEST_F(RecordOperationsTest, MapPowerLeavesOutItsUpperBoundAndMonsterPowerKeepsIt) {
  地图 m;
  m.索引 = 3;
  m.名称 = "沼泽";
  m.怪物战斗力 = "1-10";
  std::set<int32_t> map_draws, monster_draws;
  怪物 monster;
  monster.战斗力范围 = "3-7";
  monster.战斗力最小值 = 99;  // set from the range, whatever it was
  monster.处理战力范围();
  EXPECT_EQ(monster.战斗力最小值, 3);
  EXPECT_EQ(monster.战斗力最大值, 7);
  for (int i = 0; i < 2000; ++i) {
    map_draws.insert(m.地图战力());
    monster_draws.insert(monster.战斗力());
  }
  EXPECT_EQ(map_draws, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(monster_draws, (std::set<int32_t>{3, 4, 5, 6, 7}));
  m.怪物战斗力 = "5-5";
  EXPECT_EQ(m.地图战力(), 5);

  // Parsed on every read: a bad text fails when monsters are chosen, naming the map.
  m.怪物战斗力 = "5";
  try {
    m.地图战力();
    ADD_FAILURE() << "no error";
  } catch (const base::DataError& error) {
    EXPECT_STREQ(error.what(), "map 3 (沼泽): 怪物战斗力 \"5\" is not a range of the form min-max");
  }
  monster.战斗力范围 = "a-b";
  EXPECT_THROW(monster.处理战力范围(), base::DataError);
}

TEST_F(RecordOperationsTest, ItemValuesSaturateWhereTheirProductsOverflow) {
  struct Case {
    int32_t kind;
    int64_t value, count, experience, cap;
    int64_t worth, upgrade;
  };
  const Case cases[] = {
      {1, 100, 3, 0, 5, 300, 1500},  // a weapon is worth its pieces
      {2, 100, 3, 0, 5, 100, 500},   // a material per piece
      {0, 100, 0, 0, 5, 0, 0},       // a technique with no layers
      // The product wraps negative and reads as the largest value; the upgrade cost multiplies
      // that read value and wraps again, to a positive number here.
      {0, base::kInt64Max / 2 + 1, 2, 0, 5, base::kInt64Max, base::wrap_mul(base::kInt64Max, 5)},
      {1, base::kInt64Max, 1, 0, 5, base::kInt64Max, base::wrap_mul(base::kInt64Max, 5)},
      {1, base::kInt64Max, 1, 0, 2, base::kInt64Max, base::kInt64Max},  // × 2 wraps to −2
      {3, 10, 1, 7, 5, 10, base::kInt64Max},  // experience beyond the cap: a negative product
      {3, -5, 1, 0, 5, base::kInt64Max, base::wrap_mul(base::kInt64Max, 5)},
      {3, 10, 1, 5, 5, 10, 0},
  };
  for (const Case& c : cases) {
    道具 item;
    item.种类 = c.kind;
    item.价值(c.value);
    item.数量 = c.count;
    item.经验上限 = c.cap;
    item.经验(c.experience);
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " value " << c.value << " count " << c.count);
    EXPECT_EQ(item.价值(), c.worth);
    EXPECT_EQ(item.升级所需灵石(), c.upgrade);
  }
}

TEST_F(RecordOperationsTest, AFreshItemAndTheExperienceSetter) {
  道具 item;
  EXPECT_EQ(item.数量, 1);
  EXPECT_EQ(item.武器星级, 1);
  EXPECT_EQ(item.经验(), 0);
  EXPECT_EQ(item.经验上限, 5);
  EXPECT_EQ(item.价值(), 0);

  道具 herb;
  herb.种类 = 2;
  herb.经验(9);
  EXPECT_EQ(herb.经验(), 9);  // a material does not upgrade

  // A technique whose bar fills upgrades at once, from the setter.
  道具 technique;
  technique.种类 = 0;
  technique.战斗力 = 100;
  technique.经验(5);
  EXPECT_EQ(technique.数量, 2);
  EXPECT_EQ(technique.经验(), 0);
}

}  // namespace
