// Single-precision floats to and from text the same way with every standard library we build
// with: std::to_chars / std::from_chars where the library has them for floats, fmt's shortest
// formatting and a checked strtof where it does not (libc++ before 17, the browser build's).
//
//   base::FloatDigits d = base::shortest_digits(0.1f);   // d.digits == "1", d.exponent == 0
//   std::optional<float> f = base::float_from_chars("2.5e3");
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

// The shortest decimal digits d1…dk (no trailing zeros) that read back as `value`, and n with
// |value| = 0.d1…dk × 10^n. `value` must be finite and not zero; the sign is ignored.
struct FloatDigits {
  std::string digits;
  int exponent = 0;
  bool operator==(const FloatDigits&) const = default;
};
FloatDigits shortest_digits(float value);

// The whole of `text` as a float in the grammar of std::from_chars (general format): an optional
// '-', digits with an optional point and exponent, or inf, infinity, nan, nan(…) in any case.
// Empty on anything else, on trailing characters and on a value out of the float's range.
std::optional<float> float_from_chars(std::string_view text);

namespace detail {
// The portable paths, built everywhere so that tests compare them with the standard library's.
FloatDigits shortest_digits_portable(float value);
std::optional<float> float_from_chars_portable(std::string_view text);
}  // namespace detail

}  // namespace base
