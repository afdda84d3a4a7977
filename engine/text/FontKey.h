// Names one opened font: family, weight and pixel size. Layout and measurement speak in font
// keys so that the text code never touches an SDL handle; the font library opens each key once
// and keeps it. Sizes are clamped into [kMinFontSize, kMaxFontSize] before they become keys,
// because a size from rich-text markup is outside input.
//
//   FontKey key{FontFamily::CjkSans, FontWeight::Bold, 42};
//   FontMetrics m = measurer.metrics(key);
#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 512;

constexpr int clamp_font_size(int size) { return std::clamp(size, kMinFontSize, kMaxFontSize); }

// Every family the game may ask for resolves to one of these (see FontAlias.h).
enum class FontFamily : uint8_t { CjkSans };

enum class FontWeight : uint8_t { Regular, Bold };

struct FontKey {
  FontFamily family = FontFamily::CjkSans;
  FontWeight weight = FontWeight::Regular;
  int16_t size = 14;

  friend constexpr bool operator==(const FontKey&, const FontKey&) = default;
};

// Vertical metrics of a font in pixels, y growing downwards from the top of the line box:
// the baseline lies `ascent` below the top, a rendered run is `height` tall, and consecutive
// lines are `line_skip` apart.
struct FontMetrics {
  int ascent = 0;
  int descent = 0;  // distance below the baseline, positive
  int height = 0;
  int line_skip = 0;
};

}  // namespace engine
