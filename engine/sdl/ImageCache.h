// The pictures of image assets as textures of one renderer. An SVG is rasterised at the size it
// is drawn at on the output, so it stays sharp in any window, and the texture is kept: a
// full-screen SVG costs about a hundred milliseconds to rasterise, so it is done again only
// when the drawn size changes by more than a little (a window resize, not a one-pixel tween).
// A PNG is decoded once at its own size. A file that does not decode is reported once, with
// its asset path, and draws as nothing from then on.
//
// Textures not drawn for a while are released at end_frame(); the renderer calls it once a
// frame. The cache belongs to the renderer's thread (the main thread).
//
//   ImageCache images(renderer, [&](std::string_view m) { log.error(m); });
//   if (const ImagePicture* p = images.get(*asset, 540, 960)) draw(p->texture);
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/sdl/ProblemSink.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct ImagePicture {
  SDL_Texture* texture = nullptr;
  int width = 0;  // texture pixels
  int height = 0;
};

class ImageCache {
 public:
  // Rasters not drawn for this many frames are released, and past kBudgetBytes (a window
  // dragged through many sizes leaves one raster per size behind) every raster not drawn in the
  // current frame is.
  static constexpr uint64_t kKeepFrames = 300;
  static constexpr size_t kBudgetBytes = size_t{64} << 20;
  // No raster is made larger than this on either side (the renderer's texture limit is
  // usually 8192 or 16384; a picture this big is a mistake in a template anyway).
  static constexpr int kMaxRasterSide = 4096;

  ImageCache(SDL_Renderer* renderer, ProblemSink problems = {});
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // The picture for drawing `image` at about width × height output pixels (an SVG raster close
  // to that size; a PNG at its own size), or null when the file does not decode.
  const ImagePicture* get(const ImageAsset& image, float width, float height);

  // The picture's own size as decoded (the asset's header size, or the decoder's when the
  // header says nothing); 0 × 0 when it does not decode.
  void native_size(const ImageAsset& image, int& width, int& height);

  void end_frame();
  void clear();

  size_t texture_bytes() const { return m_bytes; }
  uint64_t rasterisations() const { return m_rasterisations; }
  size_t raster_count() const;

 private:
  struct Raster {
    ImagePicture picture;
    uint64_t last_used = 0;
  };
  struct File {
    std::string path;  // the file, the key
    std::string asset_path;
    bool failed = false;
    bool svg = false;
    int native_width = 0;
    int native_height = 0;
    std::vector<Raster> rasters;
  };

  File& file_of(const ImageAsset& image);
  const Raster* find_raster(File& file, int width);
  // width 0: the picture's own size.
  bool rasterise(File& file, int width);
  void release(Raster& raster);

  SDL_Renderer* m_renderer;
  ProblemSink m_problems;
  std::unordered_multimap<size_t, File> m_files;
  uint64_t m_frame = 1;
  size_t m_bytes = 0;
  uint64_t m_rasterisations = 0;
};

}  // namespace engine
