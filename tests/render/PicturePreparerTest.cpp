#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../runtime/TempDir.h"
#include "engine/assets/AssetStore.h"
#include "engine/sdl/ImageCache.h"
#include "engine/sdl/OffscreenCanvas.h"
#include "engine/sdl/PicturePreparer.h"

namespace engine {
namespace {

struct Picture : Component {
  std::string_view kind() const override { return "Image"; }
};

// A template kept ready through the store: its picture is made ahead at the size it is drawn
// at, stays though nothing draws it, follows the output's scale, and goes once let go; and a
// picture kept on its own.
TEST(PicturePreparer, ATemplateKeptReadyKeepsItsPicturesAtTheScaleDrawnUntilLetGo) {
  testing_support::TempDir dir;
  dir.write("UI/广告.ui", "object 广告\n  rect anchor=0.5,0.5 size=200,100\n  Image sprite=art/框\n");
  dir.write("art/框.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">)"
                          R"(<rect width="100" height="50" fill="#3a6ea5"/></svg>)");
  ComponentRegistry kinds;
  kinds.add<Picture>("Image");
  AssetStore store(dir.path(), kinds);
  auto canvas = std::move(OffscreenCanvas::create(64, 64).value());
  ImageCache images(canvas->renderer());
  PicturePreparer pictures(images, store, {1080, 1920});
  store.set_preparer(&pictures);
  // Frames in which nothing is drawn, after what is being made has come in.
  auto idle = [&](uint64_t frames) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (images.preparing() > 0 && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      images.end_frame();
    }
    for (uint64_t i = 0; i < frames; ++i) images.end_frame();
  };

  std::shared_ptr<void> kept = store.keep_ready("UI/广告");
  ASSERT_TRUE(kept);
  idle(ImageCache::kKeepFrames + 10);
  EXPECT_EQ(images.raster_count(), 1u);
  const ImageAsset& frame = *store.load_as<ImageAsset>("art/框");
  EXPECT_EQ(images.get(frame, 200, 100)->width, 200);
  EXPECT_EQ(images.rasterisations(), 1u) << "made once, ahead";

  pictures.set_scale(2);
  idle(ImageCache::kKeepFrames + 10);
  EXPECT_EQ(images.raster_count(), 1u) << "the size of the new scale, in place of the old";
  EXPECT_EQ(images.get(frame, 400, 200)->width, 400);
  EXPECT_EQ(images.rasterisations(), 2u);

  kept.reset();
  idle(ImageCache::kKeepFrames + 1);
  EXPECT_EQ(images.raster_count(), 0u);

  // A picture the code sets is kept at its own size on the output.
  kept = store.keep_ready("art/框");
  ASSERT_TRUE(kept);
  idle(ImageCache::kKeepFrames + 10);
  EXPECT_EQ(images.raster_count(), 1u);
  EXPECT_EQ(images.get(frame, 200, 100)->width, 200) << "its 100 × 50 at the scale of 2";
  kept.reset();
  store.set_preparer(nullptr);
}

}  // namespace
}  // namespace engine
