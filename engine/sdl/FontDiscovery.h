// Finds the font files of the game's one family through fontconfig: the sans-serif face for
// Simplified Chinese, Regular and its real Bold face. fontconfig always answers with some
// font, even one without a single Chinese glyph, so the answer is only a candidate: the font
// library checks the glyphs when it opens the files.
//
//   base::Result<FontFiles> files = find_cjk_fonts();
//   if (!files) { print(files.error()); return 1; }
#pragma once

#include <string>
#include <string_view>

#include "base/Result.h"

namespace engine {

// One face inside a font file (a .ttc collection holds several).
struct FontFace {
  std::string path;
  int index = 0;
};

struct FontFiles {
  FontFace regular;
  FontFace bold;
  // False when no bold face was found: the regular face is then emboldened by the rasteriser.
  bool bold_is_real = true;
};

// The pattern fontconfig is asked for, and the Debian package that provides the font.
constexpr std::string_view kCjkFontPattern = "sans-serif:lang=zh-cn";
constexpr std::string_view kCjkFontPackage = "fonts-noto-cjk";

// The best match for a fontconfig pattern ("sans-serif:lang=zh-cn:weight=bold"), or a failure
// when fontconfig cannot start or names no file.
base::Result<FontFace> match_font(std::string_view pattern);

// Regular and Bold faces for Chinese text. Fails only when fontconfig finds nothing at all;
// whether the faces really hold Chinese glyphs is checked by FontLibrary::open.
base::Result<FontFiles> find_cjk_fonts();

}  // namespace engine
