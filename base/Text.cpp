/*
 * Turns text into numbers, booleans and pieces, and checks or shortens it, keeping no state
 * between calls. The parsers trim first and return an empty optional on failure, so a parsed zero
 * or false stays distinct from bad input. Both integer widths go through one template, while
 * floats are handed on to float_from_chars.
 */
#include "base/Text.h"

#include <charconv>
#include <cstdlib>
#include <limits>

#include "base/FloatText.h"

namespace base {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

// N separators give N + 1 parts, empty ones included: "a,,b" gives "a", "", "b", and an empty text
// gives one empty part.
std::vector<std::string> split(std::string_view s, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(separator, start);
    if (at == std::string_view::npos) {
      out.emplace_back(s.substr(start));
      return out;
    }
    out.emplace_back(s.substr(start, at - start));
    start = at + 1;
  }
}

namespace {

template <class Int>
std::optional<Int> parse_integer(std::string_view s) {
  s = trim(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  // Accumulate as a negative number so that the minimum value parses without overflow.
  Int value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    Int digit = static_cast<Int>(c - '0');
    // Tests before multiplying, because signed overflow is undefined. For int32_t at -214748364,
    // digit 8 has the limit -214748364 and passes, reaching -2147483648; digit 9 has the limit
    // -214748363 and fails.
    if (value < (std::numeric_limits<Int>::min() + digit) / 10) return std::nullopt;
    value = static_cast<Int>(value * 10 - digit);
  }
  if (!negative) {
    // The minimum has no positive counterpart, so "2147483648" fails as int32_t while
    // "-2147483648" parses.
    if (value == std::numeric_limits<Int>::min()) return std::nullopt;
    value = static_cast<Int>(-value);
  }
  return value;
}

}  // namespace

std::optional<int32_t> parse_int32(std::string_view s) { return parse_integer<int32_t>(s); }
std::optional<int64_t> parse_int64(std::string_view s) { return parse_integer<int64_t>(s); }

std::optional<float> parse_float(std::string_view s) {
  s = trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  return float_from_chars(s);
}

std::optional<bool> parse_bool(std::string_view s) {
  s = trim(s);
  // Words must be given in lower case: setting bit 0x20 turns 'T' (0x54) into 't' (0x74).
  auto equals = [&](std::string_view word) {
    if (s.size() != word.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
      if ((s[i] | 0x20) != word[i]) return false;
    return true;
  };
  if (equals("true")) return true;
  if (equals("false")) return false;
  return std::nullopt;
}

bool is_valid_utf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t length;
    uint32_t code;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      length = 2;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4;
      code = c & 0x07;
    } else {
      return false;
    }
    // Keeps the continuation reads below inside the text; a sequence cut off at the end is
    // invalid.
    if (i + length > s.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      code = (code << 6) | (d & 0x3F);
    }
    // Smallest code point that needs each length, indexed by length. Bytes C0 80 decode to 0,
    // below 0x80, so they fail as overlong.
    static constexpr uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::string excerpt(std::string_view s, size_t max_bytes) {
  if (s.size() <= max_bytes) return std::string(s);
  // The text is longer than max_bytes here, so s[end] is a valid read. The "…" comes on top of
  // max_bytes.
  size_t end = max_bytes;
  // Back off over continuation bytes to the start of the character that does not fit.
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  return std::string(s.substr(0, end)) + "…";
}

}  // namespace base
