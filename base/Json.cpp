/*
 * Appends JSON strings, integers and floats to a caller's buffer, leaving what is already there
 * untouched. Floats take their digits from shortest_digits and are laid out here, with
 * append_json_int printing the exponent.
 */
#include "base/Json.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "base/FloatText.h"

namespace base {

void append_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  size_t plain = 0;  // start of the run of bytes that need no escape
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The unsigned type matters: UTF-8 bytes from 0x80 up would be negative as signed char and
    // look like control characters.
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text.data() + plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        out += "\\u00";
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
  }
  out.append(text.data() + plain, text.size() - plain);
  out.push_back('"');
}

void append_json_int(std::string& out, int64_t value) {
  // The longest int64 takes 20 characters with its sign; to_chars adds no NUL, so the length comes
  // from result.ptr.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void append_json_float(std::string& out, float value) {
  if (std::isnan(value)) {
    out += "\"NaN\"";
    return;
  }
  if (std::isinf(value)) {
    out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    return;
  }
  // Zero has to leave before shortest_digits, which requires a nonzero value.
  if (value == 0) {
    out += std::signbit(value) ? "-0" : "0";
    return;
  }
  // The shortest round-trip digits d1..dk and the exponent n with value = 0.d1..dk × 10^n,
  // laid out as ECMAScript does.
  const FloatDigits shortest = shortest_digits(value);
  const std::string& digits = shortest.digits;
  const int k = static_cast<int>(digits.size());
  const int n = shortest.exponent;

  if (value < 0) out.push_back('-');
  // Whole numbers: 100 has digits "1" and n = 3, so two zeros follow.
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    // The point falls inside the digits: "12325" with n = 3 gives 123.25.
    out.append(digits, 0, static_cast<size_t>(n));
    out.push_back('.');
    out.append(digits, static_cast<size_t>(n));
  } else if (-6 < n && n <= 0) {
    // Small fractions: "6" with n = -3 gives 0.0006.
    out += "0.";
    out.append(static_cast<size_t>(-n), '0');
    out += digits;
  } else {
    // The exponent is n - 1 because one digit moves before the point: 1.5e-7 has n = -6. The sign
    // is written separately, hence the absolute value below.
    out.push_back(digits[0]);
    if (k > 1) {
      out.push_back('.');
      out.append(digits, 1);
    }
    out.push_back('e');
    out.push_back(n - 1 < 0 ? '-' : '+');
    append_json_int(out, std::abs(n - 1));
  }
}

}  // namespace base
