// What the layout needs to know about glyphs, and nothing else: vertical metrics, the width of
// a string and how much of a string fits a width. The SDL font library implements it with real
// glyph advances (engine/sdl/FontLibrary.h); tests may supply a fixed-width stand-in. Texts
// handed in are valid UTF-8 (the layout cleans them first).
//
//   int w = measurer.width(key, "灵石");
//   TextFit fit = measurer.fit(key, "修炼之路漫漫", 100);   // fit.characters == 3 at size 32
#pragma once

#include <string_view>

#include "engine/text/FontKey.h"

namespace engine {

struct TextFit {
  int characters = 0;  // code points from the start that fit
  int width = 0;       // width of those characters
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;

  virtual FontMetrics metrics(FontKey font) = 0;
  // Advance width of the whole string in pixels, without any outline.
  virtual int width(FontKey font, std::string_view text) = 0;
  // The longest prefix no wider than max_width; nothing fits a width of zero or less.
  virtual TextFit fit(FontKey font, std::string_view text, int max_width) = 0;
};

}  // namespace engine
