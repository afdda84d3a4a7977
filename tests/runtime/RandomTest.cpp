/*
 * Checks the engine's random source: integer draws that leave out their upper bound, float draws
 * that can reach both ends, and runs that a seed repeats. The generators have fixed seeds, so the
 * statistical bounds below see the same draws in every run and do not fail by chance.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "engine/runtime/Random.h"

namespace {

using engine::Random;

TEST(Random, IntegerDrawsExcludeTheUpperBound) {
  struct Case {
    int32_t low, high;
    std::vector<int32_t> possible;
  };
  const std::vector<Case> cases = {
      {3, 4, {3}},
      {1, 3, {1, 2}},
      {-2, 1, {-2, -1, 0}},
      {5, 5, {5}},  // an empty range gives its lower end
      {7, 2, {7}},
  };
  Random random(1);
  for (const Case& c : cases) {
    // The map keeps its keys sorted, so the values copied out of it compare directly with
    // `possible`, which must be listed in ascending order too.
    std::map<int32_t, int> seen;
    for (int i = 0; i < 2000; ++i) ++seen[random.uniform_int(c.low, c.high)];
    std::vector<int32_t> values;
    for (const auto& [v, n] : seen) values.push_back(v);
    EXPECT_EQ(values, c.possible) << c.low << ".." << c.high;
  }
  // The widest range works without overflow and stays below the top.
  for (int i = 0; i < 1000; ++i) EXPECT_LT(random.uniform_int(INT32_MIN, INT32_MAX), INT32_MAX);
}

TEST(Random, IntegerDrawsAreUniform) {
  Random random(12345);
  std::vector<int> counts(6);
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) ++counts[static_cast<size_t>(random.uniform_int(0, 6))];
  // 60000 / 6 gives 10000 expected draws per value, so each count must lie strictly between 9500
  // and 10500.
  for (int n : counts) {
    EXPECT_GT(n, draws / 6 * 95 / 100);
    EXPECT_LT(n, draws / 6 * 105 / 100);
  }
}

TEST(Random, FloatDrawsIncludeBothEnds) {
  EXPECT_EQ(Random::unit_float(0), 0.0f);
  EXPECT_EQ(Random::unit_float(0xFFFFFFFFu), 1.0f);
  // This is 2^32 - 257, which as a float rounds to 2^32 - 256 and not up to 2^32.
  EXPECT_LT(Random::unit_float(0xFFFFFEFFu), 1.0f);
  Random random(9);
  float lowest = 1, highest = 0;
  for (int i = 0; i < 20000; ++i) {
    float f = random.uniform_float(0.1f, 0.3f);
    ASSERT_GE(f, 0.1f);
    ASSERT_LE(f, 0.3f);
    lowest = std::min(lowest, f);
    highest = std::max(highest, f);
    float g = random.uniform_float(2.0f, -2.0f);  // either order
    ASSERT_GE(g, -2.0f);
    ASSERT_LE(g, 2.0f);
  }
  // A thousandth is 0.5% of the range of 0.2, so about 100 of the 20000 draws should fall this
  // close to each end.
  EXPECT_LT(lowest, 0.101f);
  EXPECT_GT(highest, 0.299f);
  EXPECT_EQ(random.uniform_float(0.25f, 0.25f), 0.25f);
}

TEST(Random, ASeedRepeatsTheRun) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    uint32_t x = a.next_u32();
    EXPECT_EQ(x, b.next_u32());
    differs = differs || x != c.next_u32();
  }
  EXPECT_TRUE(differs);
  a.reseed(42);
  Random fresh(42);
  EXPECT_EQ(a.uniform_int(0, 1000000), fresh.uniform_int(0, 1000000));
  EXPECT_EQ(a.seed(), 42u);
}

}  // namespace
