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

// Whether `s` is valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view s);

}  // namespace base
