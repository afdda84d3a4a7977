/*
 * Checks the text that the JSON writers append for single floats and strings. The dumps of saves
 * are compared as whole text, so a changed digit or escape here would show up there too.
 */
#include "base/Json.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

namespace {

std::string float_text(float value) {
  std::string out;
  base::append_json_float(out, value);
  return out;
}

TEST(Json, FloatsUseTheShortestDigitsInTheScriptNumberLayout) {
  // Exponents start at 1e21 and below 0.000001; between them digits are padded with zeros.
  // 123456789 is stored as 123456792, and its shortest digits 12345679 give 123456790. JSON has no
  // infinity or NaN, so these become strings.
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {3.0f, "3"},
      {16777216.0f, "16777216"},
      {1e10f, "10000000000"},
      {1e21f, "1e+21"},
      {1.5f, "1.5"},
      {123.25f, "123.25"},
      {0.1f, "0.1"},
      {0.0006f, "0.0006"},
      {0.000001f, "0.000001"},
      {1e-7f, "1e-7"},
      {0.22f, "0.22"},
      {-2.5f, "-2.5"},
      {std::numeric_limits<float>::min(), "1.1754944e-38"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {-std::numeric_limits<float>::max(), "-3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {std::numeric_limits<float>::infinity(), "\"Infinity\""},
      {-std::numeric_limits<float>::infinity(), "\"-Infinity\""},
      {std::bit_cast<float>(uint32_t{0xffc00001}), "\"NaN\""},
      {123456789.0f, "123456790"},
      {1.0e20f, "100000000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(float_text(c.value), c.text) << c.text;
}

TEST(Json, StringsEscapeOnlyQuotesBackslashAndControlCharacters) {
  std::string out;
  // The explicit length counts the 14 bytes left after C++ has read the escapes. The last one,
  // 0x7f, comes out unescaped.
  base::append_json_string(out, std::string("a\"b\\c/\b\t\n\f\r\x01\x1f\x7f", 14));
  EXPECT_EQ(out, "\"a\\\"b\\\\c/\\b\\t\\n\\f\\r\\u0001\\u001f\x7f\"");
  out.clear();
  base::append_json_string(out, "道\u3000\u2028\U0001F600");
  EXPECT_EQ(out, "\"道\u3000\u2028\U0001F600\"");
}

}  // namespace
