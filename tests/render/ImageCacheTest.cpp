#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "../runtime/TempDir.h"
#include "engine/sdl/ImageCache.h"
#include "engine/sdl/OffscreenCanvas.h"

namespace engine {
namespace {

// A plain 200 × 100 picture, one colour all over.
ImageAsset blue_frame(const testing_support::TempDir& dir) {
  const auto file = dir.write("框.svg",
                              R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">)"
                              R"(<rect width="200" height="100" fill="#3a6ea5"/></svg>)");
  return ImageAsset("art/框", file, ImageFormat::Svg, 200, 100);
}

TEST(ImageCache, AnSvgIsRasterisedPerDrawnSizeReusedNearItAndReleasedWhenUnused) {
  testing_support::TempDir dir;
  const ImageAsset frame = blue_frame(dir);
  auto canvas = std::move(OffscreenCanvas::create(64, 64).value());
  ImageCache images(canvas->renderer());

  const ImagePicture* half = images.get(frame, 100, 50);
  ASSERT_TRUE(half);
  EXPECT_EQ(half->width, 100) << "rasterised at the size drawn";
  EXPECT_EQ(half->height, 50);
  EXPECT_EQ(images.get(frame, 104, 52), half) << "a few pixels more: the same raster";
  EXPECT_EQ(images.get(frame, 100, 20), half) << "stretched flatter: the same raster";
  EXPECT_EQ(images.rasterisations(), 1u);
  const ImagePicture* full = images.get(frame, 200, 100);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->width, 200);
  EXPECT_EQ(images.rasterisations(), 2u);

  // Only the full-size raster goes on being drawn; the other one is let go after a while.
  for (uint64_t i = 0; i <= ImageCache::kKeepFrames; ++i) {
    images.get(frame, 200, 100);
    images.end_frame();
  }
  EXPECT_EQ(images.raster_count(), 1u);
  EXPECT_EQ(images.texture_bytes(), 200u * 100u * 4u);
  EXPECT_EQ(images.rasterisations(), 2u);
}

TEST(ImageCache, APngIsDecodedOnceAndABrokenFileReportedOnce) {
  testing_support::TempDir dir;
  auto canvas = std::move(OffscreenCanvas::create(64, 64).value());
  // A 3 × 2 PNG written through SDL_image itself.
  SDL_Surface* tiny = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(save_png(tiny, dir.path() / "点.png"));
  SDL_FreeSurface(tiny);
  std::vector<std::string> problems;
  ImageCache images(canvas->renderer(), [&](std::string_view m) { problems.emplace_back(m); });
  const ImageAsset dot("图/点", dir.path() / "点.png", ImageFormat::Png, 3, 2);
  const ImagePicture* small = images.get(dot, 30, 20);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->width, 3) << "a PNG keeps its own size";
  EXPECT_EQ(images.get(dot, 300, 200), small);
  EXPECT_EQ(images.rasterisations(), 1u);

  const ImageAsset broken("图/坏", dir.write("坏.png", "not a picture"), ImageFormat::Png, 0, 0);
  EXPECT_FALSE(images.get(broken, 10, 10));
  EXPECT_FALSE(images.get(broken, 10, 10));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("图/坏"), std::string::npos) << problems[0];
  int w = -1, h = -1;
  images.native_size(broken, w, h);
  EXPECT_EQ(w, 0);
}

// Polls prepare() as the asset store does each frame, until it says ready (or a generous limit).
bool prepared_within(ImageCache& images, const ImageAsset& image, float w, float h) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!images.prepare(image, w, h)) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    images.end_frame();
  }
  return true;
}

// Made ahead for a size in other proportions than its own (a panel made narrower and taller),
// an SVG is rasterised at exactly that size, its drawing stretched to fill it; in its own
// proportions, or near them, it keeps them; a size met only while drawing is drawn from a
// raster in its own proportions.
TEST(ImageCache, AnSvgDrawnInOtherProportionsIsRasterisedAtThatSize) {
  testing_support::TempDir dir;
  const auto file = dir.write("双色.svg",
                              R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)"
                              R"(<rect width="100" height="100" fill="#ff0000"/>)"
                              R"(<rect x="100" width="100" height="100" fill="#0000ff"/></svg>)");
  const ImageAsset two("art/双色", file, ImageFormat::Svg, 200, 100);
  auto canvas = std::move(OffscreenCanvas::create(64, 64).value());
  ImageCache images(canvas->renderer());

  const ImagePicture* uniform = images.get(two, 100, 300);
  ASSERT_TRUE(uniform);
  EXPECT_EQ(uniform->width, 600) << "drawn, not made ahead: its own proportions";
  EXPECT_EQ(uniform->height, 300);
  ASSERT_TRUE(prepared_within(images, two, 100, 300));
  const ImagePicture* tall = images.get(two, 100, 300);
  ASSERT_TRUE(tall);
  EXPECT_EQ(tall->width, 100);
  EXPECT_EQ(tall->height, 300);
  // The texture's pixels: red to the left of the middle, blue to the right, top to bottom.
  SDL_Texture* target = SDL_CreateTexture(canvas->renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 100, 300);
  ASSERT_TRUE(target);
  SDL_SetRenderTarget(canvas->renderer(), target);
  SDL_SetTextureBlendMode(tall->texture, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(canvas->renderer(), tall->texture, nullptr, nullptr);
  std::vector<uint32_t> pixels(100 * 300);
  ASSERT_EQ(SDL_RenderReadPixels(canvas->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 400), 0);
  SDL_SetRenderTarget(canvas->renderer(), nullptr);
  SDL_DestroyTexture(target);
  for (int y : {2, 150, 297}) {
    EXPECT_EQ(pixels[y * 100 + 10] & 0xffffffu, 0xff0000u) << "row " << y;
    EXPECT_EQ(pixels[y * 100 + 90] & 0xffffffu, 0x0000ffu) << "row " << y;
  }

  ASSERT_TRUE(prepared_within(images, two, 400, 190));
  const ImagePicture* wide = images.get(two, 400, 190);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->width, 400) << "near its own proportions: kept";
  EXPECT_EQ(wide->height, 200);
  EXPECT_EQ(images.get(two, 404, 200), wide);
  const ImagePicture* again = images.get(two, 100, 300);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->height, 300) << "the raster made ahead still";
  EXPECT_EQ(images.rasterisations(), 3u);
}

TEST(ImageCache, APictureMadeAheadIsTheOneDrawnAndABrokenOneIsToldOnce) {
  testing_support::TempDir dir;
  const ImageAsset frame = blue_frame(dir);
  auto canvas = std::move(OffscreenCanvas::create(64, 64).value());
  std::vector<std::string> problems;
  ImageCache images(canvas->renderer(), [&](std::string_view m) { problems.emplace_back(m); });

  EXPECT_FALSE(images.prepare(frame, 300, 150)) << "not there yet: made on a worker";
  ASSERT_TRUE(prepared_within(images, frame, 300, 150));
  EXPECT_EQ(images.preparing(), 0u);
  EXPECT_EQ(images.rasterisations(), 1u);
  const ImagePicture* drawn = images.get(frame, 300, 150);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->width, 300);
  EXPECT_EQ(images.rasterisations(), 1u) << "the frame that draws it does not make it again";

  // Drawn before its worker is done: the frame waits for that raster instead of making its own.
  images.prepare(frame, 600, 300);
  const ImagePicture* large = images.get(frame, 600, 300);
  ASSERT_TRUE(large);
  EXPECT_EQ(large->width, 600);
  EXPECT_EQ(images.rasterisations(), 2u);
  EXPECT_EQ(images.preparing(), 0u);

  // (A PNG: SDL_image's SVG reader leaks a little on a broken file.)
  const ImageAsset broken("art/坏", dir.write("坏.png", "not a picture"), ImageFormat::Png, 0, 0);
  EXPECT_TRUE(prepared_within(images, broken, 100, 50)) << "a file that does not decode is ready as nothing";
  EXPECT_FALSE(images.get(broken, 100, 50));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("art/坏"), std::string::npos) << problems[0];
}

// A screen made ahead finishes many large pictures together; the frames that follow take them
// in a share at a time instead of one frame copying them all, while a picture a frame draws is
// there at once.
TEST(ImageCache, FinishedPicturesAreTakenInAShareAFrame) {
  testing_support::TempDir dir;
  const ImageAsset frame = blue_frame(dir);
  auto canvas = std::move(OffscreenCanvas::create(64, 64).value());
  ImageCache images(canvas->renderer());
  // 1500 × 750 and wider (sizes apart, so that none is close enough to stand for another): each
  // is over half of a frame's share, so one is taken in a frame.
  const float widths[] = {1500, 1800, 2200, 2700};
  static_assert(size_t{1500} * 750 * 4 * 2 > ImageCache::kTakeInBytesPerFrame);
  for (float w : widths) EXPECT_FALSE(images.prepare(frame, w, w / 2));
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (images.made_ahead() < 4 && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(images.made_ahead(), 4u);

  EXPECT_TRUE(images.prepare(frame, widths[0], widths[0] / 2)) << "the frame's first is taken in";
  EXPECT_FALSE(images.prepare(frame, widths[1], widths[1] / 2)) << "made, but past the frame's share";
  EXPECT_EQ(images.raster_count(), 1u);
  images.end_frame();
  EXPECT_EQ(images.raster_count(), 1u) << "the share was spent by prepare()";
  images.end_frame();
  EXPECT_EQ(images.raster_count(), 2u);
  const ImagePicture* drawn = images.get(frame, widths[3], widths[3] / 2);
  ASSERT_TRUE(drawn) << "a picture drawn now is taken in whatever the share";
  EXPECT_EQ(drawn->width, 2700);
  EXPECT_EQ(images.raster_count(), 3u);
  images.end_frame();
  EXPECT_EQ(images.raster_count(), 3u) << "the share was spent by the drawn one";
  images.end_frame();
  EXPECT_EQ(images.raster_count(), 4u);
  EXPECT_EQ(images.preparing(), 0u);
  EXPECT_EQ(images.rasterisations(), 4u);
}

TEST(ImageCache, APinnedPictureOutlivesItsUnusedFramesUntilUnpinnedOrTheBudgetNeedsIt) {
  testing_support::TempDir dir;
  const ImageAsset frame = blue_frame(dir);
  auto canvas = std::move(OffscreenCanvas::create(64, 64).value());
  ImageCache images(canvas->renderer());
  auto idle = [&](uint64_t frames) {
    for (uint64_t i = 0; i < frames; ++i) images.end_frame();
  };

  std::shared_ptr<const ImageCache::Pin> pin = images.pin(frame, 300, 150);
  ASSERT_TRUE(images.get(frame, 300, 150));
  ASSERT_TRUE(images.get(frame, 100, 50));  // another size of it, not pinned
  idle(ImageCache::kKeepFrames + 10);
  EXPECT_EQ(images.raster_count(), 1u) << "the pinned size is kept, the other let go";
  EXPECT_EQ(images.get(frame, 304, 152)->width, 300) << "near the pinned size: the kept raster";
  EXPECT_EQ(images.rasterisations(), 2u);
  idle(ImageCache::kKeepFrames + 10);
  pin.reset();
  idle(1);
  EXPECT_EQ(images.raster_count(), 0u) << "unpinned: let go as any other";

  // Over the budget the rasters not drawn go, the pinned one only when that is not enough.
  const size_t pinned_bytes = 300u * 150u * 4u;
  pin = images.pin(frame, 300, 150);
  ASSERT_TRUE(images.get(frame, 300, 150));
  ASSERT_TRUE(images.get(frame, 600, 300));
  images.set_budget(pinned_bytes + 1000);
  idle(1);
  EXPECT_EQ(images.raster_count(), 2u) << "both drawn in the frame that ended";
  idle(1);
  EXPECT_EQ(images.raster_count(), 1u);
  EXPECT_EQ(images.texture_bytes(), pinned_bytes) << "the pinned one stays";
  images.set_budget(pinned_bytes - 1000);
  idle(1);
  EXPECT_EQ(images.raster_count(), 0u) << "the budget holds over the pin";
}

}  // namespace
}  // namespace engine
