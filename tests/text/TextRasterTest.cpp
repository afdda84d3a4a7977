/*
 * Lays out short texts with the system fonts, renders their runs to SDL surfaces and checks the
 * pixels. The layout has to be filled first, because render_run takes both the layout and one of
 * its runs. Colours are judged by counting exact, fully opaque pixels, so the thresholds stay far
 * below the number of pixels a glyph covers.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "TestFonts.h"
#include "engine/sdl/TextRaster.h"
#include "engine/text/TextLayouter.h"

namespace engine {
namespace {

using test::system_fonts;

struct Pixel {
  uint8_t r, g, b, a;
};

Pixel pixel_at(SDL_Surface* surface, int x, int y) {
  // The pitch is in bytes and may include padding, so the row is found in bytes before the cast to
  // pixels.
  const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
  // Reads four bytes per pixel, so this works for 32-bit formats such as ARGB8888 only.
  const uint32_t value = reinterpret_cast<const uint32_t*>(row)[x];
  Pixel p;
  SDL_GetRGBA(value, surface->format, &p.r, &p.g, &p.b, &p.a);
  return p;
}

// Counts opaque pixels of a colour, so that a test can ask "is there red, is there black".
int count_opaque(SDL_Surface* surface, uint8_t r, uint8_t g, uint8_t b) {
  int count = 0;
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x) {
      const Pixel p = pixel_at(surface, x, y);
      // Soft glyph edges have partial alpha and are not counted.
      if (p.a == 255 && p.r == r && p.g == g && p.b == b) ++count;
    }
  return count;
}

TEST(TextRaster, RunIsDrawnInItsColourAtItsMeasuredSize) {
  FontLibrary& fonts = system_fonts();
  TextLayouter layouter(fonts);
  TextStyle style;
  style.size = 32;
  TextLayout layout;
  layouter.layout("<color=#ff0000>灵石</color>修炼", style, 1000, 100, layout);
  ASSERT_EQ(layout.runs.size(), 2u);

  for (const TextRun& run : layout.runs) {
    // Blue is the fallback: the first run keeps its markup red, and only the second run takes it.
    TextSurface picture = render_run(fonts, layout, run, TextColor::from_rgb(0x0000ff), {});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(picture->w, run.width);
    EXPECT_EQ(picture->h, run.height);
  }
  TextSurface red = render_run(fonts, layout, layout.runs[0], TextColor::from_rgb(0x0000ff), {});
  TextSurface blue = render_run(fonts, layout, layout.runs[1], TextColor::from_rgb(0x0000ff), {});
  EXPECT_GT(count_opaque(red.get(), 255, 0, 0), 20) << "markup colour";
  EXPECT_EQ(count_opaque(red.get(), 0, 0, 255), 0);
  EXPECT_GT(count_opaque(blue.get(), 0, 0, 255), 20) << "widget colour";

  EXPECT_FALSE(render_text(fonts, layout.runs[0].font, "", TextColor{}))
      << "empty text: no picture";
}

TEST(TextRaster, OutlineSurroundsTheFill) {
  FontLibrary& fonts = system_fonts();
  TextLayouter layouter(fonts);
  TextStyle style;
  style.size = 42;
  style.weight = FontWeight::Bold;
  style.outline = 3;
  TextLayout layout;
  layouter.layout("版本1.0", style, 1000, 100, layout);
  ASSERT_EQ(layout.runs.size(), 1u);
  const TextRun& run = layout.runs[0];

  TextSurface picture =
      render_run(fonts, layout, run, TextColor::from_rgb(0xffffff), TextColor::from_rgb(0x000000));
  ASSERT_TRUE(picture);
  // An outline of 3 adds 3 pixels on both sides, so 6 per axis.
  EXPECT_EQ(picture->w, run.width + 6);
  EXPECT_EQ(picture->h, run.height + 6);
  const int white = count_opaque(picture.get(), 255, 255, 255);
  const int black = count_opaque(picture.get(), 0, 0, 0);
  EXPECT_GT(white, 50);
  EXPECT_GT(black, 50);
  // The outer rows and columns can only hold outline: nothing white within a pixel of the edge.
  for (int x = 0; x < picture->w; ++x)
    for (int y : {0, picture->h - 1}) {
      const Pixel p = pixel_at(picture.get(), x, y);
      EXPECT_FALSE(p.a > 0 && p.r > 128) << x << "," << y;
    }
}

}  // namespace
}  // namespace engine
