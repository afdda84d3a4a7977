// The pictures of image assets as textures of one renderer. An SVG is rasterised at the size it
// is drawn at on the output, so it stays sharp in any window, and the texture is kept: a
// full-screen SVG costs about a hundred milliseconds to rasterise, so it is done again only
// when the drawn size changes by more than a little (a window resize, not a one-pixel tween).
// A PNG is decoded once at its own size. A file that does not decode is reported once, with
// its asset path, and draws as nothing from then on.
//
// Textures not drawn for a while are released at end_frame(); the renderer calls it once a
// frame. A pin keeps a picture that is not drawn but must be ready the moment it is (an advert
// that covers the screen in the frame it is asked for). The cache belongs to the renderer's
// thread (the main thread).
//
// prepare() has a picture rasterised ahead on worker threads, so that the frame that first
// draws it finds it ready: get() takes a finished raster, or waits for the one being made,
// instead of rasterising again; end_frame() turns finished rasters into textures, a share of
// them a frame.
//
//   ImageCache images(renderer, [&](std::string_view m) { log.error(m); });
//   if (const ImagePicture* p = images.get(*asset, 540, 960)) draw(p->texture);
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/sdl/ProblemSink.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Thread;

namespace engine {

struct ImagePicture {
  SDL_Texture* texture = nullptr;
  int width = 0;  // texture pixels
  int height = 0;
};

class ImageCache {
 public:
  // Rasters not drawn for this many frames are released, unless pinned, and past the budget
  // (kBudgetBytes unless set: a window dragged through many sizes leaves one raster per size
  // behind) every raster not drawn in the current frame is, the pinned ones last.
  static constexpr uint64_t kKeepFrames = 300;
  static constexpr size_t kBudgetBytes = size_t{64} << 20;
  // No raster is made larger than this on either side (the renderer's texture limit is
  // usually 8192 or 16384; a picture this big is a mistake in a template anyway).
  static constexpr int kMaxRasterSide = 4096;
  // Turning a finished raster into a texture copies its pixels into memory the renderer has
  // just allocated (and SDL clears): about 2 ms for a full-screen picture on the main thread. A
  // screen made ahead finishes a dozen at once, so a frame takes in at most this many bytes of
  // them (at least one) and leaves the rest to the next; what a frame draws is taken at once.
  static constexpr size_t kTakeInBytesPerFrame = size_t{8} << 20;

  // The raster an SVG is drawn from: `width` × `height` pixels, or 0: the picture's own size
  // (and a PNG's always). `stretched`: rasterised at exactly that size, with the picture's
  // proportions given up (a panel drawn narrower or taller than it was drawn), which keeps
  // every frame that draws it from stretching a raster of the picture's own proportions.
  struct RasterSize {
    int width = 0;
    int height = 0;
    bool stretched = false;
  };
  // Whether a raster of `have` pixels may stand for `wanted`.
  static bool close_enough(int have_width, int have_height, const RasterSize& wanted);

  ImageCache(SDL_Renderer* renderer, ProblemSink problems = {});
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // The picture for drawing `image` at about width × height output pixels (an SVG raster close
  // to that size; a PNG at its own size), or null when the file does not decode.
  const ImagePicture* get(const ImageAsset& image, float width, float height);

  // Starts rasterising what get() with these arguments would need, on a worker thread; true
  // when it is ready now (or will never be: the file does not decode).
  bool prepare(const ImageAsset& image, float width, float height);
  // Rasters being made ahead and not yet taken in; of those, the ones already made.
  size_t preparing() const { return m_jobs.size(); }
  size_t made_ahead();

  // The picture's own size as decoded (the asset's header size, or the decoder's when the
  // header says nothing); 0 × 0 when it does not decode.
  void native_size(const ImageAsset& image, int& width, int& height);

  // While the returned pin lives, the raster get() with these arguments would draw is not let
  // go for not being drawn, only when the budget cannot be kept otherwise (and it is then made
  // again when next drawn or prepared). It does not make the raster: prepare() does.
  struct Pin;
  std::shared_ptr<const Pin> pin(const ImageAsset& image, float width, float height);

  void end_frame();
  void clear();
  void set_budget(size_t bytes) { m_budget = bytes; }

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

  // A raster made on a worker: the file's decoded surface at a size.
  struct Job {
    std::string path;
    bool svg = false;
    RasterSize size;
    bool argb = false;               // converted to the software renderer's format
    SDL_Surface* surface = nullptr;  // null after the work when it does not decode
    std::string error;
    bool done = false;
  };

  File& file_of(const ImageAsset& image);
  // The raster prepare() makes for that drawn size: in the picture's proportions or, drawn in
  // others, stretched to exactly that size.
  RasterSize wanted_size(const File& file, float width, float height) const;
  // The raster in the picture's proportions that covers that drawn size.
  RasterSize uniform_size(const File& file, float width, float height) const;
  static int raster_side(float v);
  const Raster* find_raster(File& file, const RasterSize& size);
  // The raster close to `size`, or the one a worker is making, waited for; null when neither.
  const Raster* made_or_making(File& file, const RasterSize& size);
  bool rasterise(File& file, const RasterSize& size);
  SDL_Texture* texture_of(SDL_Surface* surface);
  // Turns a decoded surface (taken over) into the file's next raster; false when it is none.
  bool adopt(File& file, SDL_Surface* surface, const std::string& error);
  // The job making a raster of `file` close to `size`, if any.
  std::shared_ptr<Job> job_for(const File& file, const RasterSize& size) const;
  // Takes in a finished job's raster (waiting for it to finish first).
  void finish(const std::shared_ptr<Job>& job);
  // Whether the frame's share of taking in leaves room for that finished job.
  bool may_take_in(const Job& job) const;
  // Takes in the finished jobs the frame's share leaves room for.
  void take_finished();
  void work();
  void stop_workers();
  void release(Raster& raster);
  bool pinned(const File& file, const Raster& raster) const;
  // Releases the rasters past their age, or when over_budget every one not drawn in the frame
  // just ended; the pinned ones only with pinned_too.
  void let_go(bool over_budget, bool pinned_too);

  SDL_Renderer* m_renderer;
  bool m_software = false;  // SDL's software renderer: textures are streaming ones
  ProblemSink m_problems;
  std::unordered_multimap<size_t, File> m_files;
  uint64_t m_frame = 1;
  size_t m_bytes = 0;
  uint64_t m_rasterisations = 0;
  size_t m_taken_in_this_frame = 0;  // bytes of finished rasters taken in since end_frame()
  size_t m_budget = kBudgetBytes;
  std::vector<std::weak_ptr<const Pin>> m_pins;

  std::vector<std::shared_ptr<Job>> m_jobs;  // made ahead, not yet taken in (main thread)
  std::mutex m_mutex;                        // guards the queue, and each job's result and done
  std::condition_variable m_work;            // a job was queued, or the workers are to stop
  std::condition_variable m_finished;        // a job is done
  std::deque<std::shared_ptr<Job>> m_queue;
  std::vector<SDL_Thread*> m_workers;
  bool m_stopping = false;
};

}  // namespace engine
