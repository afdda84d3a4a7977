#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFonts.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/text/FontAlias.h"

namespace engine {
namespace {

using test::system_fonts;

TEST(FontLibrary, SystemFacesDrawChinese) {
  FontLibrary& fonts = system_fonts();
  const FontFiles& files = fonts.files();
  EXPECT_NE(files.regular.path.find("NotoSansCJK"), std::string::npos) << files.regular.path;
  EXPECT_TRUE(files.bold_is_real);
  EXPECT_NE(files.bold.path, files.regular.path);
  for (FontWeight weight : {FontWeight::Regular, FontWeight::Bold}) {
    TTF_Font* font = fonts.font(FontKey{FontFamily::CjkSans, weight, 24});
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, kCjkProbeGlyph));
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0x3000)) << "ideographic space";
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0xFF0C)) << "full-width comma";
  }
}

// A Latin-only face is what a machine without the CJK package gives: the message must say
// what to install.
TEST(FontLibrary, LatinOnlyFaceIsRefusedNamingThePackage) {
  auto latin = match_font("DejaVu Sans");
  ASSERT_TRUE(latin) << latin.error();
  if (latin->path.find("DejaVu") == std::string::npos)
    GTEST_SKIP() << "DejaVu Sans is not installed";
  auto fonts = FontLibrary::open(FontFiles{*latin, *latin, false});
  ASSERT_FALSE(fonts);
  EXPECT_NE(fonts.error().find("fonts-noto-cjk"), std::string::npos) << fonts.error();
  EXPECT_NE(fonts.error().find("U+7075"), std::string::npos) << fonts.error();
  EXPECT_NE(fonts.error().find(latin->path), std::string::npos) << fonts.error();
}

TEST(FontLibrary, MissingFileIsRefusedNamingThePackage) {
  const FontFace missing{"/nonexistent/NoSuchFont.ttc", 2};
  auto fonts = FontLibrary::open(FontFiles{missing, missing, true});
  ASSERT_FALSE(fonts);
  EXPECT_NE(fonts.error().find("/nonexistent/NoSuchFont.ttc"), std::string::npos) << fonts.error();
  EXPECT_NE(fonts.error().find("fonts-noto-cjk"), std::string::npos) << fonts.error();
}

TEST(FontLibrary, EachSizeOpensOnce) {
  auto opened = FontLibrary::open_system();
  ASSERT_TRUE(opened) << opened.error();
  FontLibrary& fonts = **opened;
  const size_t at_start = fonts.open_font_count();
  const FontKey regular20{FontFamily::CjkSans, FontWeight::Regular, 20};
  const FontKey bold20{FontFamily::CjkSans, FontWeight::Bold, 20};
  TTF_Font* first = fonts.font(regular20);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(fonts.font(regular20), first);
    fonts.width(regular20, "灵石");
    fonts.width(bold20, "灵石");
    fonts.metrics(FontKey{FontFamily::CjkSans, FontWeight::Regular, 31});
  }
  EXPECT_EQ(fonts.open_font_count(), at_start + 3);
  EXPECT_EQ(fonts.outlined_font(regular20, 2), fonts.outlined_font(regular20, 2));
  EXPECT_NE(fonts.outlined_font(regular20, 2), first);
  EXPECT_EQ(fonts.open_font_count(), at_start + 4);
  // Sizes from markup are outside input: out-of-range ones share the clamped handle.
  EXPECT_EQ(fonts.font(FontKey{FontFamily::CjkSans, FontWeight::Regular, 30000}),
            fonts.font(FontKey{FontFamily::CjkSans, FontWeight::Regular, kMaxFontSize}));
  EXPECT_EQ(fonts.font(FontKey{FontFamily::CjkSans, FontWeight::Regular, -5}),
            fonts.font(FontKey{FontFamily::CjkSans, FontWeight::Regular, kMinFontSize}));
}

TEST(FontAlias, EveryNameLandsOnTheChineseFamily) {
  for (const char* name : {"Arial.ttf", "Arial", "ARIAL.TTF", "arial.ttf", ""}) {
    EXPECT_EQ(find_font_alias(name), FontFamily::CjkSans) << name;
  }
  EXPECT_EQ(find_font_alias("Comic Sans.ttf"), std::nullopt);
  EXPECT_EQ(font_family_for("Comic Sans.ttf"), FontFamily::CjkSans);
  EXPECT_EQ(font_family_for("Arial.ttf"), FontFamily::CjkSans);
}

}  // namespace
}  // namespace engine
