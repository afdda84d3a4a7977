#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "RenderFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

// Rectangles at known places (anchors, pivots, a rotation), a filled bar, an SVG, a mask, a
// faded group, a centred text and a picture that does not decode, over a dark background.
constexpr const char* kScene = R"(object 根
  rect stretch
  Image color=#102030
  object 红块
    rect anchor=0,0 pivot=0,0 pos=100,200 size=300,100
    Image color=#ff0000
  object 右上
    rect anchor=1,1 pivot=1,1 pos=-50,-50 size=200,100
    Image color=#00ff00
  object 枢轴
    rect anchor=0.5,0.5 pivot=0,1 pos=0,0 size=100,100
    Image color=#0000ff
  object 旋转
    rect anchor=0,0 pos=900,1200 size=200,40 rotation=90
    Image color=#ff00ff
  object 进度
    rect anchor=0,0 pivot=0,0 pos=100,500 size=400,50
    Image color=#ffffff type=filled fill_amount=0.25
  object 图片
    rect anchor=0,0 pivot=0,0 pos=600,500 size=200,100
    Image sprite=图/双色
  object 视口
    rect anchor=0,0 pivot=0,0 pos=100,800 size=200,200
    RectMask
    object 内容
      rect anchor=0,0 pivot=0,0 pos=-100,50 size=600,100
      Image color=#ffff00
  object 文字
    rect anchor=0,1 pivot=0,1 pos=100,-300 size=600,150
    Text text="灵灵灵" font_size=100 color=#ffffff align=center
  object 半透明
    rect anchor=0,0 pivot=0,0 pos=700,800 size=100,100
    CanvasGroup alpha=0.5
    object 块
      rect stretch
      Image color=#ffffff
  object 坏图
    rect anchor=0,0 pivot=0,0 pos=900,100 size=100,100
    Image sprite=图/坏
)";

constexpr const char* kTwoColours =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">)"
    R"(<rect x="0" y="0" width="100" height="100" fill="#ff0000"/>)"
    R"(<rect x="100" y="0" width="100" height="100" fill="#0000ff"/></svg>)";

struct Expect {
  const char* what;
  int x, y;  // pixels from the top left of the 1080 × 1920 picture
  int r, g, b;
};

constexpr int kBg[3] = {0x10, 0x20, 0x30};

// Bright pixels of a text inside a box, and their bounding box.
struct Ink {
  int count = 0, outside = 0;
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Ink ink(const OffscreenCanvas& c, int bx0, int by0, int bx1, int by1, float scale = 1) {
  Ink out;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      const Pixel p = c.pixel(x, y);
      if (p.r < 200 || p.g < 200 || p.b < 200) continue;
      const bool inside = x >= bx0 * scale && x < bx1 * scale && y >= by0 * scale && y < by1 * scale;
      if (!inside) continue;
      ++out.count;
      out.x0 = std::min(out.x0, x), out.x1 = std::max(out.x1, x);
      out.y0 = std::min(out.y0, y), out.y1 = std::max(out.y1, y);
    }
  return out;
}

class WidgetRendererTest : public RenderFixture {
 protected:
  void SetUp() override {
    file("图/双色.svg", kTwoColours);
    // Not an SVG: SDL_image leaks a few bytes on an SVG it cannot parse, once per file.
    file("图/坏.png", "\x89PNG but nothing else");
    root = build(kScene);
  }
  ObjectRef root;
};

TEST_F(WidgetRendererTest, EveryWidgetLandsOnItsPixels) {
  const OffscreenCanvas& c = draw();
  const Expect cases[] = {
      // anchors at the lower left, pivot at the lower left: x 100…400, y 200…300 (y up)
      {"red inside, top left", 101, 1620, 255, 0, 0},
      {"red inside, bottom right", 398, 1718, 255, 0, 0},
      {"left of red", 99, 1650, kBg[0], kBg[1], kBg[2]},
      {"right of red", 401, 1650, kBg[0], kBg[1], kBg[2]},
      {"above red", 200, 1618, kBg[0], kBg[1], kBg[2]},
      {"below red", 200, 1721, kBg[0], kBg[1], kBg[2]},
      // anchored to the upper right corner with its pivot there
      {"green", 831, 51, 0, 255, 0},
      {"green far corner", 1028, 148, 0, 255, 0},
      {"right of green", 1031, 100, kBg[0], kBg[1], kBg[2]},
      {"below green", 900, 151, kBg[0], kBg[1], kBg[2]},
      // pivot at its upper left on the canvas centre: x 540…640, y 860…960
      {"blue", 541, 961, 0, 0, 255},
      {"blue far corner", 638, 1058, 0, 0, 255},
      {"above blue", 600, 958, kBg[0], kBg[1], kBg[2]},
      {"left of blue", 538, 1000, kBg[0], kBg[1], kBg[2]},
      // 200 × 40 turned a quarter: 40 wide, 200 tall around (900, 1200)
      {"rotated, top end", 900, 625, 255, 0, 255},
      {"rotated, bottom end", 900, 815, 255, 0, 255},
      {"beside rotated", 860, 720, kBg[0], kBg[1], kBg[2]},
      // a quarter of the bar filled from the left
      {"filled part", 101, 1400, 255, 255, 255},
      {"filled end", 198, 1400, 255, 255, 255},
      {"unfilled part", 202, 1400, kBg[0], kBg[1], kBg[2]},
      // the SVG: red left half, blue right half
      {"picture left", 650, 1370, 255, 0, 0},
      {"picture right", 750, 1370, 0, 0, 255},
      // content 0…600 wide, shown only inside the viewport 100…300
      {"inside the mask", 150, 1020, 255, 255, 0},
      {"mask's right edge", 298, 1020, 255, 255, 0},
      {"cut on the left", 98, 1020, kBg[0], kBg[1], kBg[2]},
      {"cut on the right", 302, 1020, kBg[0], kBg[1], kBg[2]},
      // white at half alpha over the background
      {"canvas group alpha", 750, 1070, (255 + 0x10) / 2, (255 + 0x20) / 2, (255 + 0x30) / 2},
      // the picture that does not decode draws nothing
      {"broken picture", 950, 1770, kBg[0], kBg[1], kBg[2]},
  };
  for (const Expect& e : cases) {
    const Pixel p = c.pixel(e.x, e.y);
    EXPECT_TRUE(near(p, e.r, e.g, e.b)) << e.what << " at " << e.x << "," << e.y << ": " << p;
  }

  // The text box is x 100…700, y 300…450 from the top; the glyphs are centred in it.
  const Ink text = ink(c, 100, 300, 700, 450);
  EXPECT_GT(text.count, 1000) << "the text was drawn";
  const Ink everywhere = ink(c, 0, 0, 1080, 1920);
  EXPECT_EQ(everywhere.count - text.count - 100 * 50 /* the filled bar */, 0) << "white outside the text box";
  EXPECT_NEAR((text.x0 + text.x1) / 2.0, 400, 6) << "centred across";
  EXPECT_NEAR((text.y0 + text.y1) / 2.0, 375, 12) << "centred down";
  EXPECT_GT(text.x1 - text.x0, 250) << "three glyphs wide";

  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("图/坏"), std::string::npos) << problems[0];
}

TEST_F(WidgetRendererTest, ASteadyFrameRasterisesNothingAndAChangeOnlyWhatChanged) {
  draw();
  const uint64_t images = renderer().images().rasterisations();
  const uint64_t texts = renderer().texts().rasterisations();
  for (int i = 0; i < 3; ++i) draw();
  EXPECT_EQ(renderer().images().rasterisations(), images);
  EXPECT_EQ(renderer().texts().rasterisations(), texts);
  EXPECT_EQ(problems.size(), 1u) << "the broken picture is reported once";

  // A new colour, a fade and a different fill draw from the same pictures.
  find(root, "文字").get_component<Text>()->set_color(Color{0, 1, 0, 0.5f});
  find(root, "进度").get_component<Image>()->set_fill_amount(0.8f);
  draw();
  EXPECT_EQ(renderer().images().rasterisations(), images);
  EXPECT_EQ(renderer().texts().rasterisations(), texts + 1) << "only the recoloured text";
  find(root, "文字").get_component<Text>()->set_text("灵石");
  draw();
  EXPECT_EQ(renderer().texts().rasterisations(), texts + 2);
}

TEST_F(WidgetRendererTest, AFrameLikeTheOneShownIsNotDrawnAgain) {
  OffscreenCanvas& c = canvas();
  auto frame = [&] {
    layout.run(world);
    const bool drew = renderer().render_if_changed(world, Letterbox::fit(1080, 1920));
    layouts.end_frame();
    return drew;
  };
  EXPECT_TRUE(frame());
  frame();  // a frame that repeats the one before turns the comparing on
  // Paint over the target: a frame that is not drawn leaves it as it is.
  SDL_SetRenderDrawColor(c.renderer(), 1, 2, 3, 255);
  SDL_RenderClear(c.renderer());
  EXPECT_FALSE(frame());
  EXPECT_FALSE(frame());
  EXPECT_TRUE(near(c.pixel(10, 10), 1, 2, 3));

  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"a new text", [&] { find(root, "文字").get_component<Text>()->set_text("灵石"); }},
      {"a new colour", [&] { find(root, "文字").get_component<Text>()->set_color(Color{0, 1, 0, 1}); }},
      {"a fill", [&] { find(root, "进度").get_component<Image>()->set_fill_amount(0.3f); }},
      {"a move", [&] { find(root, "进度").rect().anchored_position.x += 1; }},
      {"a hidden object", [&] { find(root, "文字").set_active(false); }},
      {"the window lost its pixels", [&] { renderer().forget_shown_frame(); }},
      {"a screenshot drew elsewhere", [&] { renderer().render(world, Letterbox::fit(1080, 1920)); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.make();
    EXPECT_TRUE(frame());
    frame();  // the frame after a change may be drawn once more, without comparing
    EXPECT_FALSE(frame());
  }
}

TEST_F(WidgetRendererTest, ALetterboxedSmallWindowShowsTheSameLayoutScaled) {
  // 1000 × 960: the canvas at half size with 230-pixel bars left and right.
  const OffscreenCanvas& c = draw(1000, 960);
  const Expect cases[] = {
      {"left bar", 100, 500, 0, 0, 0},
      {"right bar", 900, 500, 0, 0, 0},
      {"red", 230 + 51, 811, 255, 0, 0},
      {"red's far corner", 230 + 199, 859, 255, 0, 0},
      {"left of red", 230 + 48, 830, kBg[0], kBg[1], kBg[2]},
      {"green", 230 + 416, 26, 0, 255, 0},
      {"picture left", 230 + 325, 685, 255, 0, 0},
      {"picture right", 230 + 375, 685, 0, 0, 255},
  };
  for (const Expect& e : cases) {
    const Pixel p = c.pixel(e.x, e.y);
    EXPECT_TRUE(near(p, e.r, e.g, e.b)) << e.what << " at " << e.x << "," << e.y << ": " << p;
  }
  // Text at half size is rasterised at half size, not shrunk: still inside its box.
  Ink text;
  for (int y = 150; y < 225; ++y)
    for (int x = 230 + 50; x < 230 + 350; ++x) {
      const Pixel p = c.pixel(x, y);
      if (p.r > 200 && p.g > 200 && p.b > 200) {
        ++text.count;
        text.x0 = std::min(text.x0, x), text.x1 = std::max(text.x1, x);
      }
    }
  EXPECT_GT(text.count, 250);
  EXPECT_NEAR((text.x0 + text.x1) / 2.0, 230 + 200, 4);
}

// Pixels of a box, by what they look like.
struct Tally {
  int black = 0, white = 0, partial = 0;
};
Tally tally(const OffscreenCanvas& c, int x0, int y0, int x1, int y1) {
  Tally t;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Pixel p = c.pixel(x, y);
      const int low = std::min({p.r, p.g, p.b}), high = std::max({p.r, p.g, p.b});
      t.black += high < 30;
      t.white += low > 225;
      t.partial += high >= 40 && high <= 215 && high - low < 10;
    }
  return t;
}

TEST_F(RenderFixture, EachRunTakesTheEdgeThatStandsApartFromItsColourAndScaledTextStaysSharp) {
  build(R"(object 根
  rect stretch
  Image color=#808080
  object 两色
    rect anchor=0,1 pivot=0,1 pos=100,-100 size=600,200
    Text text="<color=#ffff00>灵</color><color=#203060>灵</color>" font_size=150 align=left
    Outline color=#000000 light_color=#ffffff distance=6
  object 黑底
    rect anchor=0,1 pivot=0,1 pos=0,-600 size=1080,600
    Image color=#000000
    object 放大
      rect anchor=0,1 pivot=0,1 pos=100,-50 size=250,120 scale=2,2
      Text text=灵 font_size=100 color=#ffffff align=left
    object 原大
      rect anchor=0,1 pivot=0,1 pos=650,-50 size=500,240
      Text text=灵 font_size=200 color=#ffffff align=left
)");
  const OffscreenCanvas& c = draw();
  // The bright glyph (x 100…250) is edged in black, the deep one (250…400) in white.
  const Tally bright = tally(c, 100, 100, 250, 300), deep = tally(c, 250, 100, 400, 300);
  EXPECT_GT(bright.black, 1000);
  EXPECT_EQ(bright.white, 0);
  EXPECT_GT(deep.white, 1000);
  EXPECT_LT(deep.black, deep.white / 10);

  // Twice 100 rasterised at 200 has the soft edge of 200 itself, not a stretched one.
  const Tally scaled = tally(c, 100, 650, 600, 900), native = tally(c, 650, 650, 1080, 900);
  ASSERT_GT(native.white, 5000);
  EXPECT_NEAR(scaled.white, native.white, native.white / 10);
  EXPECT_LT(scaled.partial, native.partial * 14 / 10) << "a stretched picture blurs its edge";
}

TEST_F(RenderFixture, AbsurdSizesFromATemplateDrawWithoutHarm) {
  file("图/双色.svg", kTwoColours);
  build(R"(object 根
  rect stretch
  object 巨大
    rect size=1e30,1e30
    Image sprite=图/双色
  object 压扁
    rect size=100,100 scale=0,0
    Image sprite=图/双色
  object 斜巨
    rect size=1e20,50 rotation=45
    Image color=#ffffff
  object 文字
    rect size=1e25,100 scale=1e20,1
    Text text=灵石 font_size=40
  object 远处
    rect pos=1e30,-1e30 size=100,100 rotation=10
    Image sprite=图/双色
  object 居中巨图
    rect size=200000,100000
    Image sprite=图/双色
)");
  // The last picture is centred on the canvas, its red half to the left of the middle (one
  // pixel of its largest raster is about fifty on the canvas, blended with its neighbours).
  const OffscreenCanvas& c = draw();
  EXPECT_TRUE(near(c.pixel(400, 960), 255, 0, 0)) << c.pixel(400, 960);
  EXPECT_TRUE(near(c.pixel(680, 960), 0, 0, 255)) << c.pixel(680, 960);
  draw(540, 960);
  EXPECT_LE(renderer().images().texture_bytes(), size_t{4096} * 2048 * 4 * 2) << "rasters stay within the limit";
}

}  // namespace
}  // namespace engine::test
