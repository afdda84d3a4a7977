/*
 * Converts between epoch seconds and local calendar fields through the C library, parses one fixed
 * layout, and prints fields by walking a pattern one run of equal characters at a time. The search
 * for the next clock time uses both conversions: it turns now into local fields, overwrites the
 * clock part and converts back. Milliseconds come out of the conversion as 0 and are ignored on
 * the way back.
 */
#include "base/CivilTime.h"

#include <cstdio>

namespace base {

CivilTime local_time(std::time_t seconds) {
  std::tm tm{};
  localtime_r(&seconds, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
}

std::time_t to_time_t(const CivilTime& local) {
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  // A negative flag makes mktime decide whether daylight saving applies at that local time.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

std::optional<CivilTime> parse_civil_time(std::string_view text) {
  CivilTime t;
  char tail = 0;
  std::string s(text);
  // Trailing text would fill tail and make the count 7, so just the six numbers pass.
  if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                  &t.second, &tail) != 6)
    return std::nullopt;
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
      t.minute > 59 || t.second < 0 || t.second > 60)
    return std::nullopt;
  return t;
}

namespace {

void append_number(std::string& out, int value, int width) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
  out += buffer;
}

}  // namespace

std::string format_time(std::string_view pattern, const CivilTime& t) {
  std::string out;
  size_t i = 0;
  while (i < pattern.size()) {
    char c = pattern[i];
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    // Hours 0 and 12 both give 12; 13 gives 1.
    int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    switch (c) {
      case 'y':
        if (run >= 4)
          append_number(out, t.year, static_cast<int>(run));
        else
          append_number(out, t.year % 100, run == 1 ? 1 : 2);
        break;
      case 'M': append_number(out, t.month, run >= 2 ? 2 : 1); break;
      case 'd': append_number(out, t.day, run >= 2 ? 2 : 1); break;
      case 'H': append_number(out, t.hour, run >= 2 ? 2 : 1); break;
      case 'h': append_number(out, hour12, run >= 2 ? 2 : 1); break;
      case 'm': append_number(out, t.minute, run >= 2 ? 2 : 1); break;
      case 's': append_number(out, t.second, run >= 2 ? 2 : 1); break;
      case 'f': {
        int value = t.millisecond;
        int digits = static_cast<int>(run > 3 ? 3 : run);
        // Cuts digits without rounding: 45 ms under "ff" becomes 4, printed as "04".
        for (int k = 3; k > digits; --k) value /= 10;
        append_number(out, value, digits);
        break;
      }
      case '\'': {
        size_t close = pattern.find('\'', i + 1);
        // An unclosed quote makes the rest of the pattern literal.
        if (close == std::string_view::npos) close = pattern.size();
        out.append(pattern.substr(i + 1, close - i - 1));
        i = close + 1;
        continue;
      }
      default:
        out.append(pattern.substr(i, run));
        break;
    }
    i += run;
  }
  return out;
}

std::time_t next_time_of_day(std::time_t now, int hour, int minute, int second) {
  // The remainder keeps the sign in C++, so adding m lifts negatives: hour -1 becomes 23.
  auto wrap = [](int v, int m) { return ((v % m) + m) % m; };
  CivilTime today = local_time(now);
  CivilTime target = today;
  target.hour = wrap(hour, 24);
  target.minute = wrap(minute, 60);
  target.second = wrap(second, 60);
  std::time_t at = to_time_t(target);
  // An exact match counts as past, so the result is later than now.
  if (at <= now) {
    target.day += 1;  // mktime normalises the month and year
    at = to_time_t(target);
  }
  return at;
}

}  // namespace base
