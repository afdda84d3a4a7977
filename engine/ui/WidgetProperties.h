// Reading the template values that only widgets have: names of choices ("center",
// "preferred"), the nine-way alignment, paddings. They throw base::DataError like the shared
// readers in engine/assets/PropertyValues.h, whose messages the template adds its place to.
//
//   m_fit = engine::property_choice<Fit>(value, {{"unconstrained", Fit::None}, {"preferred", Fit::Preferred}});
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "base/Error.h"
#include "engine/assets/PropertyValues.h"

namespace engine {

// Nine ways to sit in a box, in reading order.
enum class Alignment : uint8_t {
  TopLeft, Top, TopRight,
  Left, Center, Right,
  BottomLeft, Bottom, BottomRight,
};

// 0, 0.5 or 1 along x (from the left) and y (from the top).
inline float alignment_x(Alignment a) { return static_cast<int>(a) % 3 * 0.5f; }
inline float alignment_from_top(Alignment a) { return static_cast<int>(a) / 3 * 0.5f; }

template <class E>
E property_choice(std::string_view value, std::initializer_list<std::pair<std::string_view, E>> choices) {
  for (const auto& [name, e] : choices)
    if (name == value) return e;
  std::string names;
  for (const auto& [name, e] : choices) names += (names.empty() ? "" : ", ") + std::string(name);
  throw base::DataError("expected one of " + names + ", found \"" + std::string(value) + "\"");
}

// top_left, top, top_right, left, center, right, bottom_left, bottom, bottom_right.
Alignment property_alignment(std::string_view value);

// Left, right, top and bottom: "8" for all four, "8,4" for x and y, or "l,r,t,b".
struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
  friend bool operator==(const Padding&, const Padding&) = default;
};
Padding property_padding(std::string_view value);

}  // namespace engine
