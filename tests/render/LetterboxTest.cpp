#include <gtest/gtest.h>

#include "engine/sdl/Letterbox.h"

namespace engine {
namespace {

struct FitCase {
  int width, height;
  float scale, offset_x, offset_y;
};

TEST(Letterbox, FitsTheCanvasCentredWithBarsOnTheSpareSides) {
  const FitCase cases[] = {
      {540, 960, 0.5f, 0, 0},          // the default window: exact
      {1080, 1920, 1.0f, 0, 0},        // a high-density window of the same size
      {1000, 960, 0.5f, 230, 0},       // wider: bars left and right
      {540, 1200, 0.5f, 0, 120},       // taller: bars above and below
      {541, 961, 961.0f / 1920, 0, 0},  // odd sizes: offsets floor to whole pixels
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const Letterbox box = Letterbox::fit(c.width, c.height);
    EXPECT_FLOAT_EQ(box.scale, c.scale);
    EXPECT_FLOAT_EQ(box.offset_x, c.offset_x);
    EXPECT_FLOAT_EQ(box.offset_y, std::floor((c.height - 1920 * c.scale) / 2));
    EXPECT_EQ(box.offset_y, std::floor(box.offset_y)) << "whole-pixel offsets";
  }
  EXPECT_EQ(Letterbox::fit(0, 960).scale, 0) << "a minimised window";
}

TEST(Letterbox, PointerAndDrawingMapThroughTheSameNumbers) {
  const Letterbox box = Letterbox::fit(1000, 960);  // bars of 230 pixels left and right
  // The corners of the canvas: layout (0, 0) is the lower left, y up.
  EXPECT_EQ(box.to_output({0, 0}), (Vec2{230, 960}));
  EXPECT_EQ(box.to_output({1080, 1920}), (Vec2{770, 0}));
  EXPECT_EQ(box.to_layout({230, 960}), (Vec2{0, 0}));
  EXPECT_EQ(box.to_layout({500, 480}), (Vec2{540, 960}));
  for (Vec2 p : {Vec2{0, 0}, Vec2{13.5f, 1700}, Vec2{1079, 1}, Vec2{540, 960}}) {
    const Vec2 back = box.to_layout(box.to_output(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
  // A layout rectangle becomes the pixels it covers: its top edge is the higher y.
  EXPECT_EQ(box.output_rect(Rect{100, 1720, 200, 100}), (PixelRect{280, 50, 100, 50}));
  EXPECT_TRUE(box.on_canvas({230, 0}));
  EXPECT_TRUE(box.on_canvas({769.5f, 959.5f}));
  EXPECT_FALSE(box.on_canvas({229.5f, 100})) << "the left bar";
  EXPECT_FALSE(box.on_canvas({770, 100})) << "the right bar";
}

}  // namespace
}  // namespace engine
