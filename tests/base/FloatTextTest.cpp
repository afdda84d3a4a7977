// The portable float paths (the browser build's) give what the standard library gives, over the
// values that matter and a sweep of bit patterns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "base/FloatText.h"

namespace {

// Copying the bytes is the defined way to reinterpret bits; reading them through a cast pointer
// would break the aliasing rules.
float from_bits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

TEST(FloatText, PortableShortestDigitsMatchTheStandardLibrary) {
  using L = std::numeric_limits<float>;
  for (float f : {0.1f, 1.5f, 123.25f, 0.0006f, 1e-7f, 16777216.0f, 1e20f, 1e21f, 1e22f, L::max(), L::min(),
                  L::denorm_min(), L::epsilon(), 3.0f, 0.3f, 2.5e-5f, 9.999999e9f}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(base::detail::shortest_digits_portable(f), base::shortest_digits(f));
  }
  // The digits stand after a decimal point and are scaled by the power of ten: 0.1 is 0.1 times
  // 10^0, and 1e-7 is 0.1 times 10^-6.
  EXPECT_EQ(base::shortest_digits(0.1f), (base::FloatDigits{"1", 0}));
  EXPECT_EQ(base::shortest_digits(1e-7f), (base::FloatDigits{"1", -6}));
  // The fixed seed gives the same bit patterns on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 100000; ++i) {
    const float f = from_bits(static_cast<uint32_t>(random()));
    // Random bits also form NaN, infinities and zeros, which this comparison leaves out.
    if (!std::isfinite(f) || f == 0) continue;
    ASSERT_EQ(base::detail::shortest_digits_portable(f), base::shortest_digits(f)) << f;
  }
}

TEST(FloatText, PortableParsingAcceptsWhatFromCharsAccepts) {
  const char* cases[] = {"0",    "-0",   "1.5",  ".5",   "5.",  "1e3",  "1E-3",  "1e",   "1e+",   "-2.5e-3",
                         "inf",  "-INF", "Infinity", "nan", "NaN(abc_1)", "nan(", "+1", " 1", "1 ", "0x1p3",
                         "",     "-",    ".",    "e5",   "1e39", "1e-50", "3.4028235e38", "1.17549435e-38",
                         "1e-45", "12abc"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    const auto expected = base::float_from_chars(text);
    const auto portable = base::detail::float_from_chars_portable(text);
    ASSERT_EQ(expected.has_value(), portable.has_value());
    if (!expected) continue;
    // NaN is unequal even to itself, so only its kind is checked. Other values are compared by
    // their bytes, which tells -0 from 0 where == would not.
    if (std::isnan(*expected)) {
      EXPECT_TRUE(std::isnan(*portable));
    } else {
      EXPECT_EQ(std::memcmp(&*expected, &*portable, sizeof(float)), 0) << *expected << " " << *portable;
    }
  }
}

}  // namespace
