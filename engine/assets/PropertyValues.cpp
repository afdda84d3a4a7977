/*
 * Turns property text into typed values, or throws through one helper that quotes both the
 * expected form and the text found. The vector and colour functions collect their parts first and
 * decide once at the end, so a wrong count and an unreadable part give the same message. Numbers
 * with a fraction all pass through one check that refuses NaN and infinity.
 */
#include "engine/assets/PropertyValues.h"

#include <optional>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/Format.h"
#include "base/Text.h"

namespace engine {

namespace {

[[noreturn]] void bad(std::string_view expected, std::string_view value) {
  throw base::DataError(base::format("expected {0}, found \"{1}\"", expected, value));
}

std::optional<float> finite_float(std::string_view s) {
  std::optional<float> f = base::parse_float(s);
  // Infinity minus itself is NaN, which differs from 0, while a finite number gives exactly 0.
  if (f && (*f != *f || *f - *f != 0)) return std::nullopt;  // NaN or infinite
  return f;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

int32_t property_int(std::string_view value) {
  std::optional<int32_t> n = base::parse_int32(value);
  if (!n) bad("a 32-bit integer", value);
  return *n;
}

float property_float(std::string_view value) {
  std::optional<float> f = finite_float(value);
  if (!f) bad("a number", value);
  return *f;
}

bool property_bool(std::string_view value) {
  std::optional<bool> b = base::parse_bool(value);
  if (!b) bad("true or false", value);
  return *b;
}

Vec2 property_vec2(std::string_view value) {
  std::vector<std::string> parts = base::split(value, ',');
  std::optional<float> x, y;
  // With any other count x and y stay empty, so "1" and "1,2,3" are both refused below.
  if (parts.size() == 2) {
    x = finite_float(parts[0]);
    y = finite_float(parts[1]);
  }
  if (!x || !y) bad("two numbers \"x,y\"", value);
  return {*x, *y};
}

Vec3 property_vec3(std::string_view value) {
  std::vector<std::string> parts = base::split(value, ',');
  // z starts at 1 and is replaced only by a third part: "2,3" gives (2, 3, 1), while an unreadable
  // third part empties z and the value is refused.
  std::optional<float> x, y, z = 1.0f;
  if (parts.size() == 2 || parts.size() == 3) {
    x = finite_float(parts[0]);
    y = finite_float(parts[1]);
    if (parts.size() == 3) z = finite_float(parts[2]);
  }
  if (!x || !y || !z) bad("numbers \"x,y\" or \"x,y,z\"", value);
  return {*x, *y, *z};
}

Color property_color(std::string_view value) {
  std::string_view digits = base::trim(value);
  bool ok = !digits.empty() && digits.front() == '#';
  if (ok) digits.remove_prefix(1);
  size_t n = digits.size();
  ok = ok && (n == 3 || n == 4 || n == 6 || n == 8);
  // Checked before decoding, so hex_digit cannot return -1 in the arithmetic below.
  for (char c : digits) ok = ok && hex_digit(c) >= 0;
  if (!ok) bad("a colour \"#rrggbb\" or \"#rrggbbaa\"", value);
  // Alpha starts opaque and is overwritten only by a fourth channel.
  uint8_t channel[4] = {0, 0, 0, 255};
  bool short_form = n <= 4;
  size_t count = short_form ? n : n / 2;
  for (size_t i = 0; i < count; ++i) {
    // Multiplying by 17 doubles a digit: "f" gives 15 * 17 = 255, the same as "ff". In the long
    // form "d7" gives 13 * 16 + 7 = 215.
    int v = short_form ? hex_digit(digits[i]) * 17 : hex_digit(digits[2 * i]) * 16 + hex_digit(digits[2 * i + 1]);
    channel[i] = static_cast<uint8_t>(v);
  }
  return Color::rgba8(channel[0], channel[1], channel[2], channel[3]);
}

}  // namespace engine
