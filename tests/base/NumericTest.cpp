/*
 * Pins down the edges of the number helpers: integer arithmetic that wraps, conversions that stop
 * at the ends of the range, and text built from numbered placeholders.
 */
#include "base/Numeric.h"

#include <gtest/gtest.h>

#include <limits>

#include "base/Format.h"

namespace {

TEST(Numeric, Int64ArithmeticWrapsInsteadOfOverflowing) {
  EXPECT_EQ(base::wrap_add(base::kInt64Max, 1), base::kInt64Min);
  EXPECT_EQ(base::wrap_sub(base::kInt64Min, 1), base::kInt64Max);
  // 2^62 times 4 is 2^64, whose low 64 bits are all zero.
  EXPECT_EQ(base::wrap_mul(int64_t{1} << 62, 4), 0);
  // The true square, 9223372037000250000, is just above the int64 maximum; taking away 2^64 gives
  // the negative number expected.
  EXPECT_EQ(base::wrap_mul(3037000500, 3037000500), -9223372036709301616);
  // The positive counterpart is one more than int64 can hold, so negating wraps back to the same
  // value.
  EXPECT_EQ(base::wrap_neg(base::kInt64Min), base::kInt64Min);
  EXPECT_EQ(base::wrap_add32(base::kInt32Max, 1), base::kInt32Min);
}

TEST(Numeric, ConversionsSaturateAtTheRangeEnds) {
  struct Case {
    float input;
    int32_t ceil, floor, round;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. 2147483648 is one past the
  // int32 maximum, and NaN becomes 0.
  const Case cases[] = {
      {1.2f, 2, 1, 1},
      {-1.2f, -1, -2, -1},
      {2.5f, 3, 2, 3},
      {-2.5f, -2, -3, -3},
      {0.5f, 1, 0, 1},
      {2147483648.0f, base::kInt32Max, base::kInt32Max, base::kInt32Max},
      {1e30f, base::kInt32Max, base::kInt32Max, base::kInt32Max},
      {inf, base::kInt32Max, base::kInt32Max, base::kInt32Max},
      {-inf, base::kInt32Min, base::kInt32Min, base::kInt32Min},
      {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(base::ceil_to_int32(c.input), c.ceil);
    EXPECT_EQ(base::floor_to_int32(c.input), c.floor);
    EXPECT_EQ(base::round_half_away_to_int32(c.input), c.round);
  }
  EXPECT_EQ(base::saturate_to_int64(9.3e18), base::kInt64Max);
  EXPECT_EQ(base::saturate_to_int64(-9.3e18f), base::kInt64Min);
  EXPECT_EQ(base::saturate_to_int32(int64_t{5'000'000'000}), base::kInt32Max);
}

TEST(Numeric, SinglePrecisionAndSaturatedReads) {
  // float32 has 24 bits of mantissa: the conversion loses what double would keep.
  EXPECT_EQ(base::f32(int64_t{16777217}), 16777216.0f);
  // A negative value reads as the int64 maximum, while 7 passes unchanged.
  EXPECT_EQ(base::read_saturated(-5), base::kInt64Max);
  EXPECT_EQ(base::read_saturated(7), 7);
}

TEST(Format, PositionalPlaceholders) {
  EXPECT_EQ(base::format("{1}/{0}", 3, 10), "10/3");
  EXPECT_EQ(base::format("版本v{0}\u3000FPS:{1}", "1.0", 60), "版本v1.0\u3000FPS:60");
  EXPECT_THROW(base::format("{2}", 1), fmt::format_error);
}

}  // namespace
