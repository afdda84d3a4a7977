// Local calendar time and the date patterns the game prints ("yyyy/MM/dd" for dates,
// "yyyy-MM-dd-hh:mm:ss" for a life's key, where "hh" is the 12-hour clock without an AM/PM
// mark). Conversions to and from seconds since the epoch use the process's time zone (TZ).
//
//   base::CivilTime t = base::local_time(std::time(nullptr));
//   std::string key = base::format_time("yyyy-MM-dd-hh:mm:ss", t);  // 2024-03-03-02:05:09
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace base {

struct CivilTime {
  int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
  int hour = 0, minute = 0, second = 0;  // hour 0..23
  int millisecond = 0;
  friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

CivilTime local_time(std::time_t seconds);
std::time_t to_time_t(const CivilTime& local);  // the local time's moment, as mktime reads it

// Parses "YYYY-MM-DD HH:MM:SS" (24-hour clock).
std::optional<CivilTime> parse_civil_time(std::string_view text);

// Pattern letters: yyyy, yy, MM, M, dd, d, HH, H, hh, h, mm, m, ss, s, fff; text in single
// quotes and every other character print as they are.
std::string format_time(std::string_view pattern, const CivilTime& t);

// The next moment after `now` at which the local clock shows hour:minute:second (today if it is
// still ahead, otherwise tomorrow). Out-of-range parts are reduced first (25 → 1).
std::time_t next_time_of_day(std::time_t now, int hour, int minute, int second);

// .NET's tick: 100 nanoseconds.
constexpr int64_t kTicksPerSecond = 10'000'000;

}  // namespace base
