/*
 * Tests the parsing of numbers, the check for valid UTF-8 and the conversions between civil time,
 * its text form and time_t. The time tests share a fixture that fixes the time zone, so their
 * results do not depend on the machine's setting.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/CivilTime.h"
#include "base/Text.h"

namespace {

TEST(Text, Int32ParsingAcceptsSignAndSpacesAndRefusesOverflow) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  // Spaces may stand around a number but not inside it. Both int32 limits are accepted, and one
  // step beyond either is refused, not clamped.
  const Case cases[] = {
      {"12", 12},           {" -7 ", -7},      {"+3", 3},           {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN}, {"2147483648", std::nullopt}, {"-2147483649", std::nullopt},
      {"1.5", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt}, {"1 2", std::nullopt},
      {"99999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(base::parse_int32(c.text), c.value) << c.text;
  EXPECT_EQ(base::parse_int64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(base::parse_float(" 0.35 "), 0.35f);
  EXPECT_EQ(base::parse_float("abc"), std::nullopt);
  EXPECT_EQ(base::parse_bool("True"), true);
}

TEST(Text, Utf8Validation) {
  EXPECT_TRUE(base::is_valid_utf8("修仙\u3000𝄞"));
  EXPECT_FALSE(base::is_valid_utf8("\xC0\xAF"));          // overlong '/'
  EXPECT_FALSE(base::is_valid_utf8("\xED\xA0\x80"));      // a surrogate
  EXPECT_FALSE(base::is_valid_utf8("\xE4\xBF"));          // truncated
}

class LocalTime : public testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "Asia/Shanghai", 1);
    // The C library takes up the changed TZ variable for certain only after this call.
    tzset();
  }
};

TEST_F(LocalTime, TwelveHourPatternAtMidnightNoonAndAfternoon) {
  struct Case {
    base::CivilTime t;
    const char* key;
  };
  // The pattern hh has no half-day mark, so 14:05:09 and 02:05:09 give the same key, and midnight
  // and noon both show 12.
  const Case cases[] = {
      {{2024, 3, 3, 14, 5, 9}, "2024-03-03-02:05:09"},
      {{2024, 3, 3, 2, 5, 9}, "2024-03-03-02:05:09"},
      {{2024, 3, 3, 0, 0, 0}, "2024-03-03-12:00:00"},
      {{2024, 3, 3, 12, 30, 0}, "2024-03-03-12:30:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(base::format_time("yyyy-MM-dd-hh:mm:ss", c.t), c.key);
  EXPECT_EQ(base::format_time("yyyy/MM/dd", {2026, 12, 3}), "2026/12/03");
  EXPECT_EQ(base::format_time("HH:mm 'at' d", {2026, 1, 5, 21, 7, 0}), "21:07 at 5");
}

TEST_F(LocalTime, NextTimeOfDayCrossesMidnight) {
  std::time_t now = base::to_time_t({2026, 12, 31, 23, 30, 0});
  EXPECT_EQ(base::local_time(base::next_time_of_day(now, 23, 45, 0)), (base::CivilTime{2026, 12, 31, 23, 45, 0}));
  EXPECT_EQ(base::local_time(base::next_time_of_day(now, 8, 0, 0)), (base::CivilTime{2027, 1, 1, 8, 0, 0}));
  // A time equal to now counts as already past, so 23:30:00 asked for at 23:30:00 falls on the
  // next day, here in the next year.
  EXPECT_EQ(base::local_time(base::next_time_of_day(now, 23, 30, 0)), (base::CivilTime{2027, 1, 1, 23, 30, 0}));
  EXPECT_EQ(base::parse_civil_time("2026-12-23 06:40:00"), (base::CivilTime{2026, 12, 23, 6, 40, 0}));
  // Month 13 is refused, not carried over into January.
  EXPECT_EQ(base::parse_civil_time("2026-13-23 06:40:00"), std::nullopt);
}

}  // namespace
