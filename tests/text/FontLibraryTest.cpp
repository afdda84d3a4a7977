/*
 * Checks a font library built on SDL_ttf: which faces it accepts, how it reuses open handles
 * across sizes, and whether reused handles measure and draw correctly. A library is opened from a
 * regular and a bold face, then asked by FontKey for handles, metrics and widths. Tests that read
 * the open and resize counters open a library of their own, so that no other test's use enters the
 * counts. The last test covers the mapping from font names to families.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestFonts.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/TextRaster.h"
#include "engine/text/FontAlias.h"

namespace engine {
namespace {

using test::system_fonts;

TEST(FontLibrary, SystemFacesDrawChinese) {
  FontLibrary& fonts = system_fonts();
  const FontFiles& files = fonts.files();
  EXPECT_NE(files.regular.path.find("NotoSansCJK"), std::string::npos) << files.regular.path;
  EXPECT_TRUE(files.bold_is_real);
  // With a real bold face the two weights come from different files; the emboldened fallback would
  // use the regular file twice.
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
  // match_font can succeed with a face other than the one asked for, so the returned path decides
  // whether this test can run.
  if (latin->path.find("DejaVu") == std::string::npos)
    GTEST_SKIP() << "DejaVu Sans is not installed";
  // The file itself opens; what is refused is its lack of the probe ideograph. The message is
  // expected to name the package, the code point and the path, so that the user can act on it.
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
  // Opening the library may already have opened handles, so the expected counts below are relative
  // to this one.
  const size_t at_start = fonts.fonts_opened();
  const FontKey regular20{FontFamily::CjkSans, FontWeight::Regular, 20};
  const FontKey bold20{FontFamily::CjkSans, FontWeight::Bold, 20};
  TTF_Font* first = fonts.font(regular20);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(fonts.font(regular20), first);
    fonts.width(regular20, "灵石");
    fonts.width(bold20, "灵石");
    fonts.metrics(FontKey{FontFamily::CjkSans, FontWeight::Regular, 31});
  }
  // Three keys were used: regular 20, bold 20 and regular 31. Repeating them three times, through
  // font, width or metrics, opens nothing further.
  EXPECT_EQ(fonts.fonts_opened(), at_start + 3);
  // An outlined handle is distinct from the plain one of the same key but is itself reused, so
  // these calls add one open: start + 4.
  EXPECT_EQ(fonts.outlined_font(regular20, 2), fonts.outlined_font(regular20, 2));
  EXPECT_NE(fonts.outlined_font(regular20, 2), first);
  EXPECT_EQ(fonts.fonts_opened(), at_start + 4);
  // Sizes from markup are outside input: out-of-range ones share the clamped handle.
  EXPECT_EQ(fonts.font(FontKey{FontFamily::CjkSans, FontWeight::Regular, 30000}),
            fonts.font(FontKey{FontFamily::CjkSans, FontWeight::Regular, kMaxFontSize}));
  EXPECT_EQ(fonts.font(FontKey{FontFamily::CjkSans, FontWeight::Regular, -5}),
            fonts.font(FontKey{FontFamily::CjkSans, FontWeight::Regular, kMinFontSize}));
}

// A shrinking label walks through dozens of sizes; only a few handles may stay open, and
// sizes already seen keep their metrics and widths without reopening.
TEST(FontLibrary, OpenHandlesAreBounded) {
  // At most four handles may be open at once, far fewer than the 33 sizes (46 down to 14) that the
  // loops below walk through.
  auto opened = FontLibrary::open_system(4);
  ASSERT_TRUE(opened) << opened.error();
  FontLibrary& fonts = **opened;
  std::vector<FontMetrics> first_metrics;
  std::vector<int> first_widths;
  for (int size = 46; size >= 14; --size) {
    const FontKey key{FontFamily::CjkSans, FontWeight::Bold, static_cast<int16_t>(size)};
    first_widths.push_back(fonts.width(key, "暴击！"));
    first_metrics.push_back(fonts.metrics(key));
    EXPECT_LE(fonts.fonts_open(), 4u);
  }
  // Taken after the first pass; the metrics pass must leave it unchanged, although at most four of
  // the 33 sizes can still have a handle.
  const size_t opened_before = fonts.fonts_opened();
  for (int size = 46, i = 0; size >= 14; --size, ++i) {
    const FontKey key{FontFamily::CjkSans, FontWeight::Bold, static_cast<int16_t>(size)};
    const FontMetrics metrics = fonts.metrics(key);
    EXPECT_EQ(metrics.line_skip, first_metrics[i].line_skip);
    EXPECT_EQ(metrics.ascent, first_metrics[i].ascent);
  }
  EXPECT_EQ(fonts.fonts_opened(), opened_before) << "metrics of seen sizes need no handle";
  // Widths must match the first pass even for sizes whose handle has since been closed or given to
  // another size.
  for (int size = 46, i = 0; size >= 14; --size, ++i) {
    const FontKey key{FontFamily::CjkSans, FontWeight::Bold, static_cast<int16_t>(size)};
    EXPECT_EQ(fonts.width(key, "暴击！"), first_widths[i]) << "size " << size;
  }
  EXPECT_LE(fonts.fonts_open(), 4u);
}

// With few handles allowed, a handle of the same face is given another size and outline
// instead of being closed and opened again. What it then measures and draws must be what a
// handle opened fresh at that size gives: a stale glyph cache, outline or style would show here.
// Both the real bold face and the emboldened regular one (a machine without a bold file).
TEST(FontLibrary, AResizedHandleMeasuresAndDrawsAsAFreshOne) {
  const FontFiles system = system_fonts().files();
  // The second set passes the regular face in both places with `false` for a real bold, which
  // makes the library embolden it.
  for (const FontFiles& files : {system, FontFiles{system.regular, system.regular, false}}) {
    auto few = FontLibrary::open(files, 4);
    auto many = FontLibrary::open(files, 64);
    ASSERT_TRUE(few && many);
    struct Case {
      FontWeight weight;
      int16_t size;
      int outline;
    };
    // The cases name eight different plain fonts (bold 30 appears twice) and five outlined ones,
    // 13 in all. That is more than the four handles of `few` and well within the 64 of `many`.
    // Weights, sizes and outlines alternate so that a reused handle has to change several settings
    // at once.
    const Case cases[] = {{FontWeight::Bold, 30, 2}, {FontWeight::Regular, 42, 0}, {FontWeight::Bold, 44, 3},
                          {FontWeight::Bold, 30, 0}, {FontWeight::Regular, 20, 2}, {FontWeight::Bold, 64, 5},
                          {FontWeight::Regular, 34, 0}, {FontWeight::Bold, 45, 0}, {FontWeight::Regular, 52, 3}};
    // The second round meets the same fonts again, after the handles of `few` have been through
    // the other cases.
    for (int round = 0; round < 2; ++round) {
      for (const Case& c : cases) {
        const FontKey key{FontFamily::CjkSans, c.weight, c.size};
        const std::string where = "size " + std::to_string(c.size) + " outline " + std::to_string(c.outline);
        EXPECT_EQ((*few)->width(key, "灵石+12"), (*many)->width(key, "灵石+12")) << where;
        EXPECT_EQ((*few)->metrics(key).line_skip, (*many)->metrics(key).line_skip) << where;
        TextSurface a = render_outlined_text(**few, key, "破境丹", TextColor{255, 230, 0, 255},
                                             TextColor{0, 0, 0, 255}, c.outline);
        TextSurface b = render_outlined_text(**many, key, "破境丹", TextColor{255, 230, 0, 255},
                                             TextColor{0, 0, 0, 255}, c.outline);
        ASSERT_TRUE(a && b) << where;
        ASSERT_EQ(a->w, b->w) << where;
        ASSERT_EQ(a->h, b->h) << where;
        // Rows are compared one at a time, over w * 4 bytes each, because the two surfaces may
        // differ in pitch and the padding after a row is not part of the picture.
        bool same = true;
        for (int y = 0; y < a->h && same; ++y)
          same = std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                             static_cast<const char*>(b->pixels) + y * b->pitch, static_cast<size_t>(a->w) * 4) == 0;
        EXPECT_TRUE(same) << where;
        EXPECT_LE((*few)->fonts_open(), 4u);
      }
    }
    // Without these two checks the test could pass with no handle ever resized, and the
    // comparisons above would prove nothing about reuse.
    EXPECT_GT((*few)->fonts_resized(), 0u);
    EXPECT_LT((*few)->fonts_opened(), (*many)->fonts_opened());
  }
}

TEST(FontAlias, EveryNameLandsOnTheChineseFamily) {
  for (const char* name : {"Arial.ttf", "Arial", "ARIAL.TTF", "arial.ttf", ""}) {
    EXPECT_EQ(find_font_alias(name), FontFamily::CjkSans) << name;
  }
  // find_font_alias reports an unknown name as nullopt, while font_family_for falls back to the
  // Chinese family, so a template with an odd font name still gets text.
  EXPECT_EQ(find_font_alias("Comic Sans.ttf"), std::nullopt);
  EXPECT_EQ(font_family_for("Comic Sans.ttf"), FontFamily::CjkSans);
  EXPECT_EQ(font_family_for("Arial.ttf"), FontFamily::CjkSans);
}

}  // namespace
}  // namespace engine
