// Small text helpers the game's readers share: trimming, splitting, and the number parsing that
// tables and the utility service use (decimal, optional sign, white space around, overflow is a
// failure rather than a wrap).
//
//   std::optional<int32_t> n = base::parse_int32(" -7 ");   // -7
//   std::vector<std::string> parts = base::split("5-8", '-');
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// White space as the game's tables understand it: ASCII space, tab, CR, LF, VT, FF, and the
// ideographic space U+3000 is NOT white space (it is a character of the game's texts).
bool is_space(char c);
std::string_view trim(std::string_view s);
std::vector<std::string> split(std::string_view s, char separator);

std::optional<int32_t> parse_int32(std::string_view s);
std::optional<int64_t> parse_int64(std::string_view s);
// A float in the invariant culture's notation ("0.35", "-1e3", "3"); white space around allowed.
std::optional<float> parse_float(std::string_view s);
// "true"/"false" in any letter case, white space around allowed.
std::optional<bool> parse_bool(std::string_view s);

// Walks a text line by line, for the line-based readers (scripts, templates, preferences):
// '\n' ends a line, a '\r' before it is dropped, lines are numbered from 1.
//
//   base::Lines lines(text);
//   for (std::string_view line; lines.next(line);) report(lines.number(), line);
class Lines {
 public:
  explicit Lines(std::string_view text) : m_text(text) {}
  bool next(std::string_view& line) {
    if (m_at >= m_text.size()) return false;
    size_t end = m_text.find('\n', m_at);
    if (end == std::string_view::npos) end = m_text.size();
    line = m_text.substr(m_at, end - m_at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    m_at = end + 1;
    ++m_number;
    return true;
  }
  int number() const { return m_number; }

 private:
  std::string_view m_text;
  size_t m_at = 0;
  int m_number = 0;
};

// At most `max_bytes` of `s` for an error message, cut before a character that would not fit
// (never inside one) and marked with "…" when something was cut.
std::string excerpt(std::string_view s, size_t max_bytes = 40);

// Whether `s` is valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view s);

}  // namespace base
