// Everything about a label that changes where its glyphs go. The colour is deliberately not
// here: it only matters when drawing, so recolouring a label keeps its cached layout.
//
//   TextStyle style;
//   style.size = 42;
//   style.weight = FontWeight::Bold;
//   style.horizontal = HorizontalAlign::Right;
//   style.vertical = VerticalAlign::Bottom;
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/text/FontKey.h"

namespace engine {

enum class HorizontalAlign : uint8_t { Left, Center, Right };
enum class VerticalAlign : uint8_t { Top, Middle, Bottom };

// Wrap: lines break to fit the box width. Overflow: only "\n" breaks lines; lines may run past
// the box, aligned as if they fitted.
enum class TextOverflow : uint8_t { Wrap, Overflow };

// Rich: <color> and <size> markup takes effect. Plain: the text is shown exactly as written.
enum class TextMarkup : uint8_t { Rich, Plain };

struct TextStyle {
  FontFamily family = FontFamily::CjkSans;
  FontWeight weight = FontWeight::Regular;
  int size = 14;  // pixels; clamped into the font size range
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  TextOverflow overflow = TextOverflow::Wrap;
  TextMarkup markup = TextMarkup::Rich;
  int outline = 0;            // outline width in pixels; it widens the text's extent on all sides
  float line_spacing = 1.0f;  // multiplies the font's line height

  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

constexpr int kMaxOutline = 64;

// The style as layout reads it: size clamped, outline in [0, kMaxOutline], a line spacing that
// is not a number or outside [0, 100] read as 1. Styles come from templates, so every field may
// hold anything; equal normalised styles give equal layouts.
inline TextStyle normalized(TextStyle style) {
  style.size = clamp_font_size(style.size);
  style.outline = std::clamp(style.outline, 0, kMaxOutline);
  if (!(style.line_spacing >= 0.0f && style.line_spacing <= 100.0f)) style.line_spacing = 1.0f;
  return style;
}

}  // namespace engine
