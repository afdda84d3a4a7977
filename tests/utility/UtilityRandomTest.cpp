/*
 * Checks the random draws of 方法: int and float ranges, ranges given as text, chance tests and
 * colours. Bounds are tested by drawing many times and comparing the set of values seen. Where the
 * exact draw matters, a copy of e->random() taken beforehand is advanced in step with the service
 * and predicts its results. That prediction holds only while both make the same draws in the same
 * order.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/Error.h"
#include "base/Numeric.h"
#include "framework/方法.h"
#include "tests/utility/EngineFixture.h"

namespace {

class UtilityRandomTest : public EngineFixture {
 protected:
  void SetUp() override { start(); }
  方法& m() { return 方法::单例(); }

  // Collects the distinct results of repeated draws. Comparing the set for equality shows both
  // that nothing fell outside the range and that each expected value turned up. With 2000 draws,
  // missing one of four equally likely values has a chance of about 0.75 to the power 2000, so
  // narrow ranges do not fail by bad luck.
  template <class Draw>
  std::set<int32_t> values(Draw draw, int times = 2000) {
    std::set<int32_t> seen;
    for (int i = 0; i < times; ++i) seen.insert(draw());
    return seen;
  }
};

TEST_F(UtilityRandomTest, IntegerDrawsKeepTheirBounds) {
  EXPECT_EQ(values([&] { return m().随机数(3, 3); }), (std::set<int32_t>{3}));
  EXPECT_EQ(values([&] { return m().随机数(1, 2); }), (std::set<int32_t>{1, 2}));
  // The range text leaves out its upper bound; 切割属性 keeps it.
  EXPECT_EQ(values([&] { return m().随机数("5-8"); }), (std::set<int32_t>{5, 6, 7}));
  EXPECT_EQ(values([&] { return m().切割属性("5-8"); }), (std::set<int32_t>{5, 6, 7, 8}));
  // No value lies below the upper bound and at or above the lower one, yet the draw gives the
  // lower bound instead of failing.
  EXPECT_EQ(values([&] { return m().随机数("5-5"); }), (std::set<int32_t>{5}));
  EXPECT_EQ(values([&] { return m().切割属性("5-5"); }), (std::set<int32_t>{5}));
  // Only the first two pieces count.
  EXPECT_EQ(values([&] { return m().切割属性("1-2-9"); }), (std::set<int32_t>{1, 2}));
}

TEST_F(UtilityRandomTest, InclusiveDrawsReachTheEndsOfTheInt32Range) {
  // Making the inclusive end exclusive by adding 1 would overflow int32_t here, so the largest
  // value must be reachable without that sum.
  EXPECT_EQ(values([&] { return m().随机数(base::kInt32Max - 1, base::kInt32Max); }),
            (std::set<int32_t>{base::kInt32Max - 1, base::kInt32Max}));
  EXPECT_EQ(values([&] { return m().随机数(base::kInt32Max, base::kInt32Max); }),
            (std::set<int32_t>{base::kInt32Max}));
  EXPECT_EQ(values([&] { return m().切割属性("2147483646-2147483647"); }),
            (std::set<int32_t>{base::kInt32Max - 1, base::kInt32Max}));
  // The range holds 2^32 values, a count that wraps to 0 in 32 bits. Over the true range 200 draws
  // hardly ever repeat, so more than 190 distinct values are expected.
  std::set<int32_t> whole = values([&] { return m().随机数(base::kInt32Min, base::kInt32Max); }, 200);
  EXPECT_GT(whole.size(), 190u);
  // Below the largest int32 means anything but the largest.
  EXPECT_EQ(values([&] { return int32_t{m().命中(base::kInt32Max, base::kInt32Max - 1, base::kInt32Max)}; }),
            (std::set<int32_t>{0, 1}));
}

TEST_F(UtilityRandomTest, FloatDrawsStayInsideBothEnds) {
  for (int i = 0; i < 2000; ++i) {
    float f = m().随机数(0.25f, 0.75f);
    ASSERT_GE(f, 0.25f);
    ASSERT_LE(f, 0.75f);
  }
  EXPECT_EQ(m().随机数(2.0f, 2.0f), 2.0f);
}

TEST_F(UtilityRandomTest, HitsCompareTheDrawAsTheRulesSay) {
  int 一 = 0, 百零一 = 0, 三十 = 0, 零 = 0, 满 = 0;
  const int n = 10000;
  for (int i = 0; i < n; ++i) {
    一 += m().命中(1, 1, 100);       // a draw from 1..100 is never below 1
    百零一 += m().命中(101, 1, 100);  // always below 101
    三十 += m().命中(30, 1, 100);     // 29 values of 100
    零 += m().命中(0.0f, 0.0f, 1.0f);  // only an exact 0, one draw in 2^24
    满 += m().命中(1.0f, 0.0f, 1.0f);  // the draw is at most 1
  }
  EXPECT_EQ(一, 0);
  EXPECT_EQ(百零一, n);
  // 2900 hits are expected and 200 either way are allowed. The standard deviation is about 45, so
  // chance alone stays well inside.
  EXPECT_NEAR(三十, n * 29 / 100, n / 50);
  EXPECT_EQ(零, 0);
  EXPECT_EQ(满, n);
}

TEST_F(UtilityRandomTest, FloatHitIsTrueWhenTheDrawIsAtMostTheChance) {
  // A twin of the generator shows the draw the service makes next.
  engine::Random twin = e->random();
  for (int i = 0; i < 500; ++i) {
    // The chance runs from 0.00 to 0.99 five times, covering rare and frequent hits.
    float chance = 0.01f * static_cast<float>(i % 100);
    bool expected = twin.uniform_float(0.0f, 1.0f) <= chance;
    ASSERT_EQ(m().命中(chance, 0.0f, 1.0f), expected) << i;
  }
}

TEST_F(UtilityRandomTest, RandomColourIsOpaqueAndDrawsRedGreenBlueInOrder) {
  engine::Random twin = e->random();
  engine::Color c = m().随机颜色();
  EXPECT_EQ(c.r, twin.uniform_float(0.0f, 1.0f));
  EXPECT_EQ(c.g, twin.uniform_float(0.0f, 1.0f));
  EXPECT_EQ(c.b, twin.uniform_float(0.0f, 1.0f));
  EXPECT_EQ(c.a, 1.0f);
}

TEST_F(UtilityRandomTest, MalformedRangesAreDataErrors) {
  // A text without a dash has no second bound, "-5" has nothing before its dash, so a leading
  // minus is not taken as a sign, and 99999999999 does not fit an int32_t.
  for (const char* bad : {"58", "", "a-b", "5-", "-5", "5-x", "5.5-8", "1-99999999999"}) {
    EXPECT_THROW(m().随机数(bad), base::DataError) << bad;
    EXPECT_THROW(m().切割属性(bad), base::DataError) << bad;
  }
}

}  // namespace
