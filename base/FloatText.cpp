/*
 * Turns a finite float into its shortest decimal digits plus a decimal exponent, and parses text
 * back into a float with a strict whole-text check. Both directions have a portable path, which is
 * built in each configuration; __cpp_lib_to_chars decides whether the public functions use the
 * standard library or forward to that path. Either way the formatted text ends in digits_of, so
 * the layout the formatter picks does not matter.
 */
#include "base/FloatText.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace base {

namespace {

// Reads the digits and the exponent out of a shortest text in either of the forms "123.25",
// "0.0006" or "1.5e-07".
FloatDigits digits_of(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  int exponent = 0;
  if (const size_t e = text.find_first_of("eE"); e != std::string_view::npos) {
    exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    text = text.substr(0, e);
  }
  const size_t point = text.find('.');
  // Without a point the whole mantissa counts as integer digits: "15" gives 2, "1.5" gives 1.
  const int integer_digits = static_cast<int>(point == std::string_view::npos ? text.size() : point);
  std::string digits;
  for (char c : text)
    if (c != '.') digits.push_back(c);
  // value = 0.digits × 10^(integer_digits + exponent); leading zeros move the point.
  int n = integer_digits + exponent;
  // For "0.0006" the digits are "00006" and n starts at 1; dropping four zeros leaves "6" and n =
  // -3, that is 0.6 × 10^-3. The last digit stays even if it is zero, so the string does not
  // become empty.
  size_t first = 0;
  while (first + 1 < digits.size() && digits[first] == '0') {
    ++first;
    --n;
  }
  // Trailing zeros can go without touching n, because the digits stand behind the point: 0.100 ×
  // 10^3 equals 0.1 × 10^3.
  digits.erase(0, first);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return {digits, n};
}

// Setting bit 0x20 folds ASCII capitals to small letters, so `lower` must hold small letters only.
bool same_letters(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if ((text[i] | 0x20) != lower[i]) return false;
  return true;
}

}  // namespace

namespace detail {

FloatDigits shortest_digits_portable(float value) { return digits_of(fmt::format("{}", std::fabs(value))); }

std::optional<float> float_from_chars_portable(std::string_view text) {
  std::string_view body = text;
  const bool negative = !body.empty() && body.front() == '-';
  if (negative) body.remove_prefix(1);
  if (same_letters(body, "inf") || same_letters(body, "infinity"))
    return negative ? -HUGE_VALF : HUGE_VALF;
  if (body.size() >= 3 && same_letters(body.substr(0, 3), "nan")) {
    std::string_view rest = body.substr(3);
    if (!rest.empty()) {
      // A lone "(" fails here because its last character is not ')', so size() - 2 below cannot
      // wrap around.
      if (rest.front() != '(' || rest.back() != ')') return std::nullopt;
      for (char c : rest.substr(1, rest.size() - 2))
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return std::nullopt;
    }
    return negative ? -std::nanf("") : std::nanf("");
  }
  // digits [. digits] [e [+-] digits], at least one digit in the mantissa.
  size_t i = 0, mantissa_digits = 0;
  while (i < body.size() && std::isdigit(static_cast<unsigned char>(body[i]))) ++i, ++mantissa_digits;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && std::isdigit(static_cast<unsigned char>(body[i]))) ++i, ++mantissa_digits;
  }
  if (mantissa_digits == 0) return std::nullopt;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    size_t j = i + 1;
    if (j < body.size() && (body[j] == '+' || body[j] == '-')) ++j;
    size_t exponent_digits = 0;
    while (j < body.size() && std::isdigit(static_cast<unsigned char>(body[j]))) ++j, ++exponent_digits;
    // Like from_chars, an exponent without digits is not part of the number.
    if (exponent_digits > 0) i = j;
  }
  // The scan comes before strtof because strtof also takes leading blanks, a '+' and hexadecimal,
  // which this grammar refuses.
  if (i != body.size()) return std::nullopt;
  // strtof needs a terminating NUL, which a string_view does not promise.
  const std::string copy(text);
  errno = 0;
  char* end = nullptr;
  const float value = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  // Infinity was handled above, so an infinite value here means overflow. A subnormal result may
  // set ERANGE too, yet it is a usable value and is kept.
  if (errno == ERANGE && (std::isinf(value) || value == 0)) return std::nullopt;
  return value;
}

}  // namespace detail

#if defined(__cpp_lib_to_chars)

FloatDigits shortest_digits(float value) {
  // A float needs at most nine significant digits, so sign, point and exponent fit with room to
  // spare.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  return digits_of(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

std::optional<float> float_from_chars(std::string_view text) {
  float value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // Stopping early is no error for from_chars, so "1.5x" is caught only by comparing the end
  // pointer.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

#else

FloatDigits shortest_digits(float value) { return detail::shortest_digits_portable(value); }
std::optional<float> float_from_chars(std::string_view text) { return detail::float_from_chars_portable(text); }

#endif

}  // namespace base
