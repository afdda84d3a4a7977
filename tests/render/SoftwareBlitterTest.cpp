// The software renderer's planned copies against SDL's own drawing: the row blends against
// SDL's blitter and rectangle fill on random pixels, and whole frames (stretched, tinted,
// faded, clipped, half off-screen pictures, translucent fills) drawn with the plans, with the
// plans but through SDL, and without them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "RenderFixture.h"
#include "engine/sdl/PixelBlend.h"
#include "engine/sdl/SoftwareBlitter.h"

namespace engine::test {
namespace {

struct Surface {
  explicit Surface(int w, int h) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {}
  ~Surface() { SDL_FreeSurface(s); }
  uint32_t* row(int y) const { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch); }
  SDL_Surface* s;
};

int channel_difference(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8)
    worst = std::max(worst, std::abs(static_cast<int>(a >> shift & 0xff) - static_cast<int>(b >> shift & 0xff)));
  return worst;
}

// Random pixels with plenty of the fully transparent and fully opaque ones pictures have; the
// odd width leaves a tail beyond the four-pixel steps.
void scribble(const Surface& surface, std::mt19937& random, bool opaque) {
  for (int y = 0; y < surface.s->h; ++y) {
    uint32_t* row = surface.row(y);
    for (int x = 0; x < surface.s->w; ++x) {
      uint32_t v = static_cast<uint32_t>(random());
      if (x % 5 == 0) v |= 0xff000000u;
      if (x % 7 == 0) v &= 0x00ffffffu;
      row[x] = opaque ? v | 0xff000000u : v;
    }
  }
}

// The targets are opaque, as the canvas is: every frame starts by clearing it to opaque black.
TEST(PixelBlend, RowsBlendAsSdlsBlitterAndFillDo) {
  std::mt19937 random(7);
  const int w = 301, h = 64;
  {
    Surface picture(w, h), ours(w, h), sdls(w, h);
    scribble(picture, random, false);
    scribble(ours, random, true);
    SDL_BlitSurface(ours.s, nullptr, sdls.s, nullptr);
    SDL_SetSurfaceBlendMode(picture.s, SDL_BLENDMODE_BLEND);
    ASSERT_EQ(SDL_BlitSurface(picture.s, nullptr, sdls.s, nullptr), 0);
    for (int y = 0; y < h; ++y) blend_over(ours.row(y), picture.row(y), w);
    int worst = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) worst = std::max(worst, channel_difference(ours.row(y)[x], sdls.row(y)[x]));
    EXPECT_LE(worst, 1) << "a picture";
  }

  for (SDL_Color c : {SDL_Color{0, 0, 0, 176}, SDL_Color{250, 30, 128, 1}, SDL_Color{9, 200, 77, 254}}) {
    Surface ours(w, h), sdls(w, h);
    scribble(ours, random, true);
    SDL_BlitSurface(ours.s, nullptr, sdls.s, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdls.s);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer, nullptr);
    SDL_RenderFlush(renderer);
    SDL_DestroyRenderer(renderer);
    for (int y = 0; y < h; ++y) blend_fill(ours.row(y), w, c.r, c.g, c.b, c.a);
    int worst = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) worst = std::max(worst, channel_difference(ours.row(y)[x], sdls.row(y)[x]));
    EXPECT_LE(worst, 1) << "a fill of alpha " << int(c.a);
  }
}

// A picture with transparent, opaque and soft parts, so every kind of block comes up.
const char* kPicture =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200" viewBox="0 0 300 200">)"
    R"(<rect x="20" y="10" width="260" height="180" rx="40" fill="#c08040"/>)"
    R"(<rect x="60" y="50" width="180" height="100" fill="#2050e0" fill-opacity="0.5"/>)"
    R"(<circle cx="150" cy="100" r="30" fill="#ffffff"/></svg>)";

// Copies of every kind: stretched, tinted, faded, clipped, partly off the output, one small
// enough to be blended from the texture's own pixels without a plan ("小"), and a dark fill.
const char* kFrame = R"(object 根
  rect stretch
  Image color=#203040
  object 拉伸
    rect anchor=0,1 pivot=0,1 pos=10,-10 size=470,260
    Image sprite=图/牌
  object 染色
    rect anchor=0,1 pivot=0,1 pos=500,-10 size=300,200
    Image sprite=图/牌 color=#80c0ff
  object 淡出
    rect anchor=0,1 pivot=0,1 pos=10,-300 size=300,200
    Image sprite=图/牌 color=#ffffff80
  object 遮罩
    rect anchor=0,1 pivot=0,1 pos=330,-300 size=200,120
    RectMask
    object 被裁
      rect anchor=0,1 pivot=0,1 pos=-40,20 size=300,200
      Image sprite=图/牌
  object 出界
    rect anchor=1,0 pivot=0,0 pos=-150,-80 size=300,200
    Image sprite=图/牌
  object 小
    rect anchor=0,1 pivot=0,1 pos=550,-300 size=120,80
    Image sprite=图/牌
  object 暗层
    rect anchor=0,0 pivot=0,0 pos=0,0 size=900,400
    Image color=#000000b0
)";

class SoftwareBlitterFrames : public RenderFixture {
 protected:
  std::vector<uint32_t> frame(bool planned, bool into_surface) {
    OffscreenCanvas& c = canvas();
    renderer().painter().set_planned_copies(planned);
    renderer().painter().set_target_surface(into_surface ? c.surface() : nullptr);
    // Twice: the second frame is drawn from the plans the first one made.
    draw();
    draw();
    std::vector<uint32_t> pixels;
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x) {
        const Pixel p = c.pixel(x, y);
        pixels.push_back(uint32_t{p.a} << 24 | uint32_t{p.r} << 16 | uint32_t{p.g} << 8 | p.b);
      }
    return pixels;
  }
};

TEST_F(SoftwareBlitterFrames, PlannedCopiesDrawTheDirectCopysPixels) {
  file("图/牌.svg", kPicture);
  build(kFrame);
  const std::vector<uint32_t> direct = frame(false, false);
  for (bool into_surface : {true, false}) {
    const std::vector<uint32_t> planned = frame(true, into_surface);
    ASSERT_EQ(planned.size(), direct.size());
    int worst = 0;
    size_t differing = 0;
    for (size_t i = 0; i < direct.size(); ++i) {
      const int d = channel_difference(planned[i], direct[i]);
      worst = std::max(worst, d);
      differing += d > 0;
    }
    // A tinted or faded copy rounds once more than SDL's one-pass tinted blend. (The clipped
    // picture is drawn at its own size: SDL cuts a stretched copy's source to the clip and
    // samples it up to a pixel off, where a plan cuts the whole stretched picture.)
    EXPECT_LE(worst, 3) << (into_surface ? "into the surface" : "through SDL") << ", " << differing << " pixels differ";
    ASSERT_TRUE(renderer().painter().blitter());
    EXPECT_GT(renderer().painter().blitter()->plan_count(), 0u);
    EXPECT_TRUE(problems.empty());
  }
}

TEST_F(SoftwareBlitterFrames, APictureGrowingEveryFrameStopsBeingPlanned) {
  file("图/牌.svg", kPicture);
  ObjectRef root = build(R"(object 根
  rect stretch
  object 长大
    rect anchor=0,1 pivot=0,1 pos=0,0 size=300,200
    Image sprite=图/牌
)");
  canvas();
  SceneObject& growing = find(root, "长大");
  SoftwareBlitter& blits = *renderer().painter().blitter();
  // A pixel wider every frame: the same raster, stretched to a new width each time.
  for (int i = 0; i < 20; ++i) {
    growing.rect().size_delta = {300.0f + static_cast<float>(i), 200};
    draw();
  }
  EXPECT_LE(blits.plans_made(), static_cast<uint64_t>(SoftwareBlitter::kChurnFrames))
      << "a tween is drawn directly, not planned anew every frame";
  for (int i = 0; i < 5; ++i) draw();
  const uint64_t settled = blits.plans_made();
  EXPECT_EQ(settled, static_cast<uint64_t>(SoftwareBlitter::kChurnFrames) + 1) << "once it rests it is planned again";
  for (uint64_t i = 0; i <= SoftwareBlitter::kKeepFrames; ++i) draw();
  EXPECT_EQ(blits.plans_made(), settled);
  EXPECT_EQ(blits.plan_count(), 1u) << "the plans of the tween's sizes are let go";
}

TEST_F(SoftwareBlitterFrames, WhatAnOpaquePictureHidesIsLeftOutUntilItIsGone) {
  file("图/牌.svg", kPicture);
  file("图/幕.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920" viewBox="0 0 1080 1920">)"
                    R"(<rect width="1080" height="1920" fill="#306090"/></svg>)");
  file("图/幕二.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920" viewBox="0 0 1080 1920">)"
                      R"(<rect width="1080" height="1920" fill="#903060"/></svg>)");
  ObjectRef root = build(R"(object 根
  rect stretch
  Image color=#ff0000
  object 底下
    rect anchor=0,1 pivot=0,1 pos=10,-10 size=300,200
    Image sprite=图/牌
  object 多一个 active=false
    rect anchor=0,1 pivot=0,1 pos=400,-10 size=300,200
    Image sprite=图/牌
  object 幕
    rect stretch
    Image sprite=图/幕
  object 幕二 active=false
    rect stretch
    Image sprite=图/幕二
  object 上面
    rect anchor=0,1 pivot=0,1 pos=10,-600 size=300,200
    Image sprite=图/牌
)");
  auto pixels = [&] {
    draw();
    std::vector<Pixel> out;
    for (int y = 0; y < 1920; y += 7)
      for (int x = 0; x < 1080; x += 5) out.push_back(canvas().pixel(x, y));
    return out;
  };
  (void)pixels();
  Painter& painter = renderer().painter();
  const std::vector<Pixel> whole = pixels();
  EXPECT_TRUE(painter.hiding()) << "the next frame leaves out what the curtain hides";
  EXPECT_EQ(pixels(), whole);
  EXPECT_TRUE(near(canvas().pixel(100, 100), 0x30, 0x60, 0x90));

  // Another object under the curtain moves it a copy later: found, nothing goes missing.
  find(root, "多一个").set_active(true);
  EXPECT_EQ(pixels(), whole);
  // Without the curtain the frame after shows what it hid.
  find(root, "幕").set_active(false);
  (void)pixels();
  EXPECT_FALSE(painter.hiding());
  EXPECT_TRUE(near(canvas().pixel(1000, 1000), 255, 0, 0)) << canvas().pixel(1000, 1000);
  EXPECT_FALSE(near(canvas().pixel(100, 100), 0x30, 0x60, 0x90));

  // One curtain goes as another comes, in one frame (a screen closing as the next shows): the
  // frame is drawn again from under the new curtain, not whole, and shows what a whole frame
  // shows.
  find(root, "幕").set_active(true);
  (void)pixels();
  (void)pixels();
  ASSERT_TRUE(painter.hiding());
  find(root, "幕").set_active(false);
  find(root, "幕二").set_active(true);
  (void)pixels();  // the second curtain's plan is made in this frame
  find(root, "幕二").set_active(false);
  find(root, "幕").set_active(true);
  (void)pixels();
  ASSERT_TRUE(painter.hiding());
  find(root, "幕").set_active(false);
  find(root, "幕二").set_active(true);
  std::vector<DrawRecord> records;
  painter.record_into(&records);
  const std::vector<Pixel> swapped = pixels();
  painter.record_into(nullptr);
  EXPECT_TRUE(near(canvas().pixel(100, 100), 0x90, 0x30, 0x60)) << canvas().pixel(100, 100);
  for (const DrawRecord& r : records)
    EXPECT_FALSE(r.dst_x == 10 && r.dst_y == 10) << "the card under the curtains is not drawn";
  painter.set_planned_copies(false);
  EXPECT_EQ(pixels(), swapped) << "as a frame drawn whole";
}

}  // namespace
}  // namespace engine::test

