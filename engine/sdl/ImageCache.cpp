#include "engine/sdl/ImageCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>

#include "base/Format.h"
#include "engine/sdl/SoftwareBlitter.h"

namespace engine {

namespace {

// A raster within this fraction of the wanted width is close enough: drawing it a little
// larger or smaller than its pixels cannot be told apart, and it saves a rasterisation.
constexpr float kRasterTolerance = 0.1f;

size_t hash_of(std::string_view file) { return std::hash<std::string_view>{}(file); }

// An SVG's text with its own size set to width × height and its proportions given up, so that
// the rasteriser fills exactly that size; empty when the file is not an SVG it can change.
std::string stretched_svg(const std::string& file, int width, int height) {
  size_t length = 0;
  void* data = SDL_LoadFile(file.c_str(), &length);
  if (!data) return {};
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(data, length);
  SDL_free(data);
  pugi::xml_node root = document.child("svg");
  if (!parsed || !root) return {};
  if (!root.attribute("viewBox")) {
    // The drawing's own space is what its size said.
    const float w = root.attribute("width").as_float(0), h = root.attribute("height").as_float(0);
    if (!(w > 0) || !(h > 0)) return {};
    root.append_attribute("viewBox") = base::format("0 0 {0} {1}", w, h).c_str();
  }
  for (const char* name : {"width", "height", "preserveAspectRatio"})
    if (!root.attribute(name)) root.append_attribute(name);
  root.attribute("width") = width;
  root.attribute("height") = height;
  root.attribute("preserveAspectRatio") = "none";
  std::ostringstream out;
  document.save(out, "", pugi::format_raw);
  return out.str();
}

// `argb`: in the pixel format the software renderer's textures have, converted here so that a
// worker does it rather than the main thread when the picture becomes a texture.
SDL_Surface* decode(const std::string& file, bool svg, const ImageCache::RasterSize& size, bool argb) {
  SDL_Surface* surface = nullptr;
  if (svg && size.stretched) {
    const std::string text = stretched_svg(file, size.width, size.height);
    if (!text.empty()) {
      SDL_RWops* source = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
      if (source) {
        surface = IMG_LoadSizedSVG_RW(source, size.width, size.height);
        SDL_RWclose(source);
      }
    }
  }
  if (!surface) {
    SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
    if (!source) return nullptr;
    // Both loaders close the source when asked to (the last argument) or, for SVG, leave it.
    if (svg) {
      surface = IMG_LoadSizedSVG_RW(source, size.width, 0);
      SDL_RWclose(source);
    } else {
      surface = IMG_Load_RW(source, 1);
    }
  }
  if (surface && argb && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    surface = converted;
  }
  return surface;
}

// Worker threads for rasterising ahead: one fewer than the processor has, at most three, and
// none where the build has no threads (the pictures are then made when first drawn).
unsigned worker_count() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return 0;
#else
  const int cores = SDL_GetCPUCount();
  return static_cast<unsigned>(std::clamp(cores - 1, 1, 3));
#endif
}

}  // namespace

ImageCache::ImageCache(SDL_Renderer* renderer, ProblemSink problems)
    : m_renderer(renderer), m_software(SoftwareBlitter::is_software(renderer)), m_problems(std::move(problems)) {}

SDL_Texture* ImageCache::texture_of(SDL_Surface* surface) {
  if (!m_software) return SDL_CreateTextureFromSurface(m_renderer, surface);
  // On the software renderer a streaming texture keeps its pixels where the copies drawn from
  // it can read them.
  return SoftwareBlitter::readable_texture(m_renderer, surface);
}

ImageCache::~ImageCache() {
  stop_workers();
  clear();
}

ImageCache::File& ImageCache::file_of(const ImageAsset& image) {
  const std::string& path = image.file().native();
  const size_t hash = hash_of(path);
  auto [begin, end] = m_files.equal_range(hash);
  for (auto it = begin; it != end; ++it)
    if (it->second.path == path) return it->second;
  File file;
  file.path = path;
  file.asset_path = image.path();
  file.svg = image.format() == ImageFormat::Svg;
  file.native_width = image.width();
  file.native_height = image.height();
  return m_files.emplace(hash, std::move(file))->second;
}

bool ImageCache::close_enough(int have_width, int have_height, const RasterSize& wanted) {
  if (wanted.width == 0) return true;
  auto near = [](int have, int want) {
    return std::abs(static_cast<float>(have - want)) <= std::max(2.0f, kRasterTolerance * static_cast<float>(want));
  };
  return near(have_width, wanted.width) && (wanted.height == 0 || near(have_height, wanted.height));
}

ImageCache::RasterSize ImageCache::uniform_size(const File& file, float width, float height) const {
  if (!file.svg || file.native_width <= 0 || file.native_height <= 0) return {};
  const float nw = static_cast<float>(file.native_width), nh = static_cast<float>(file.native_height);
  // Uniform scale covering both sides: a stretched picture is drawn from a raster at least
  // as fine as its finer direction needs. Sizes come from templates and tweens, so anything
  // not a finite positive number is read as the picture's own size.
  float scale = std::max(width / nw, height / nh);
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  // The larger side stays within the raster limit.
  scale = std::min(scale, static_cast<float>(kMaxRasterSide) / std::max(nw, nh));
  return RasterSize{raster_side(nw * scale), raster_side(nh * scale), false};
}

int ImageCache::raster_side(float v) {
  // Clamped as a float first: a template's absurd size is no int.
  if (!(v > 1)) return 1;
  return std::clamp(static_cast<int>(std::ceil(std::min(v, static_cast<float>(kMaxRasterSide)) - 0.01f)), 1, kMaxRasterSide);
}

ImageCache::RasterSize ImageCache::wanted_size(const File& file, float width, float height) const {
  const RasterSize uniform = uniform_size(file, width, height);
  // Drawn in the picture's proportions, or near enough: that raster. Drawn in others (a panel
  // made narrower or taller), a raster of exactly the drawn size.
  if (uniform.width == 0 || !(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height) ||
      close_enough(uniform.width, uniform.height, RasterSize{raster_side(width), raster_side(height), false}))
    return uniform;
  return RasterSize{raster_side(width), raster_side(height), true};
}

const ImagePicture* ImageCache::get(const ImageAsset& image, float width, float height) {
  File& file = file_of(image);
  if (file.failed) return nullptr;
  // A raster at a drawn size out of the picture's proportions is one prepare() asked for (a
  // screen's panel, made ahead); a size met only while drawing (a tween, a box that grows
  // with its text) is drawn stretched from one in the picture's proportions instead of being
  // rasterised anew for every size it passes through.
  const RasterSize exact = wanted_size(file, width, height);
  if (exact.stretched)
    if (const Raster* raster = made_or_making(file, exact)) return &raster->picture;
  const RasterSize wanted = uniform_size(file, width, height);
  if (const Raster* raster = made_or_making(file, wanted)) return &raster->picture;
  if (file.failed || !rasterise(file, wanted)) return nullptr;
  return &file.rasters.back().picture;
}

const ImageCache::Raster* ImageCache::made_or_making(File& file, const RasterSize& size) {
  if (const Raster* raster = find_raster(file, size)) return raster;
  if (std::shared_ptr<Job> job = job_for(file, size)) {
    finish(job);
    return find_raster(file, size);
  }
  return nullptr;
}

bool ImageCache::prepare(const ImageAsset& image, float width, float height) {
  File& file = file_of(image);
  if (file.failed) return true;
  const RasterSize wanted = wanted_size(file, width, height);
  if (find_raster(file, wanted)) return true;
  if (std::shared_ptr<Job> job = job_for(file, wanted)) {
    {
      std::lock_guard lock(m_mutex);
      if (!job->done || !may_take_in(*job)) return false;
    }
    finish(job);
    return true;
  } else {
    if (m_workers.empty()) {
      const unsigned count = worker_count();
      if (count == 0) return true;
      // SDL's threads, which free the error message SDL keeps for each thread when they end.
      for (unsigned i = 0; i < count; ++i) {
        SDL_Thread* worker = SDL_CreateThread(
            [](void* cache) {
              static_cast<ImageCache*>(cache)->work();
              return 0;
            },
            "rasterise", this);
        if (worker) m_workers.push_back(worker);
      }
      if (m_workers.empty()) return true;  // no threads to be had: drawn when first needed
    }
    auto made = std::make_shared<Job>();
    made->path = file.path;
    made->svg = file.svg;
    made->size = wanted;
    made->argb = m_software;
    m_jobs.push_back(made);
    {
      std::lock_guard lock(m_mutex);
      m_queue.push_back(made);
    }
    m_work.notify_one();
    return false;
  }
}

std::shared_ptr<ImageCache::Job> ImageCache::job_for(const File& file, const RasterSize& size) const {
  for (const std::shared_ptr<Job>& job : m_jobs) {
    if (job->path != file.path) continue;
    if (!file.svg || size.width == 0 || close_enough(job->size.width, job->size.height, size)) return job;
  }
  return nullptr;
}

void ImageCache::finish(const std::shared_ptr<Job>& job) {
  SDL_Surface* surface = nullptr;
  std::string error;
  {
    std::unique_lock lock(m_mutex);
    // Not started yet: this thread does it rather than wait behind the others.
    if (auto queued = std::find(m_queue.begin(), m_queue.end(), job); queued != m_queue.end()) {
      m_queue.erase(queued);
      lock.unlock();
      job->surface = decode(job->path, job->svg, job->size, job->argb);
      if (!job->surface) job->error = SDL_GetError();
      lock.lock();
      job->done = true;
    }
    m_finished.wait(lock, [&] { return job->done; });
    surface = job->surface;
    job->surface = nullptr;
    error = job->error;
  }
  if (surface) m_taken_in_this_frame += static_cast<size_t>(surface->h) * static_cast<size_t>(surface->pitch);
  std::erase(m_jobs, job);
  for (auto& [hash, file] : m_files) {
    if (file.path != job->path) continue;
    ++m_rasterisations;
    (void)adopt(file, surface, error);
    return;
  }
  if (surface) SDL_FreeSurface(surface);  // the cache was cleared meanwhile
}

bool ImageCache::may_take_in(const Job& job) const {
  if (m_taken_in_this_frame == 0 || !job.surface) return true;
  const size_t bytes = static_cast<size_t>(job.surface->h) * static_cast<size_t>(job.surface->pitch);
  return m_taken_in_this_frame + bytes <= kTakeInBytesPerFrame;
}

size_t ImageCache::made_ahead() {
  std::lock_guard lock(m_mutex);
  return static_cast<size_t>(std::count_if(m_jobs.begin(), m_jobs.end(), [](const auto& job) { return job->done; }));
}

void ImageCache::take_finished() {
  std::vector<std::shared_ptr<Job>> done;
  {
    std::lock_guard lock(m_mutex);
    for (const std::shared_ptr<Job>& job : m_jobs)
      if (job->done) done.push_back(job);
  }
  // A done job's result is not touched by the workers again.
  for (const std::shared_ptr<Job>& job : done)
    if (may_take_in(*job)) finish(job);
}

void ImageCache::work() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_work.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
    if (m_stopping) return;
    std::shared_ptr<Job> job = std::move(m_queue.front());
    m_queue.pop_front();
    lock.unlock();
    SDL_Surface* surface = decode(job->path, job->svg, job->size, job->argb);
    std::string error = surface ? std::string() : std::string(SDL_GetError());
    lock.lock();
    job->surface = surface;
    job->error = std::move(error);
    job->done = true;
    m_finished.notify_all();
  }
}

void ImageCache::stop_workers() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    m_queue.clear();
  }
  m_work.notify_all();
  for (SDL_Thread* worker : m_workers) SDL_WaitThread(worker, nullptr);
  m_workers.clear();
  for (const std::shared_ptr<Job>& job : m_jobs)
    if (job->surface) SDL_FreeSurface(job->surface);
  m_jobs.clear();
  m_stopping = false;
}

const ImageCache::Raster* ImageCache::find_raster(File& file, const RasterSize& size) {
  Raster* best = nullptr;
  float best_distance = 0;
  for (Raster& raster : file.rasters) {
    // PNGs and SVGs without a size have one raster, used at every size.
    if (!file.svg || size.width == 0) {
      best = &raster;
      break;
    }
    if (!close_enough(raster.picture.width, raster.picture.height, size)) continue;
    const float distance = std::abs(static_cast<float>(raster.picture.width - size.width)) +
                           std::abs(static_cast<float>(raster.picture.height - size.height));
    if (!best || distance < best_distance) {
      best = &raster;
      best_distance = distance;
    }
  }
  if (best) best->last_used = m_frame;
  return best;
}

bool ImageCache::rasterise(File& file, const RasterSize& size) {
  ++m_rasterisations;
  SDL_Surface* surface = decode(file.path, file.svg, size, m_software);
  return adopt(file, surface, surface ? std::string() : std::string(SDL_GetError()));
}

bool ImageCache::adopt(File& file, SDL_Surface* surface, const std::string& error) {
  if (!surface) {
    file.failed = true;
    if (m_problems)
      m_problems(base::format("image {0} ({1}) does not decode: {2}", file.asset_path, file.path, error));
    return false;
  }
  if (file.native_width <= 0 || file.native_height <= 0) {
    file.native_width = surface->w;
    file.native_height = surface->h;
  }
  SDL_Texture* texture = texture_of(surface);
  const int w = surface->w, h = surface->h;
  SDL_FreeSurface(surface);
  if (!texture) {
    file.failed = true;
    if (m_problems)
      m_problems(base::format("image {0}: no texture of {1} × {2}: {3}", file.asset_path, w, h,
                              SDL_GetError()));
    return false;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  Raster raster;
  raster.picture = ImagePicture{texture, w, h};
  raster.last_used = m_frame;
  file.rasters.push_back(raster);
  m_bytes += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  return true;
}

void ImageCache::native_size(const ImageAsset& image, int& width, int& height) {
  File& file = file_of(image);
  if (!file.failed && (file.native_width <= 0 || file.native_height <= 0) && file.rasters.empty())
    rasterise(file, RasterSize{});
  width = file.failed ? 0 : file.native_width;
  height = file.failed ? 0 : file.native_height;
}

void ImageCache::release(Raster& raster) {
  if (raster.picture.texture) SDL_DestroyTexture(raster.picture.texture);
  m_bytes -= static_cast<size_t>(raster.picture.width) * static_cast<size_t>(raster.picture.height) * 4;
  raster.picture = {};
}

struct ImageCache::Pin {
  std::string path;
  RasterSize size;  // as wanted_size() gives it
};

std::shared_ptr<const ImageCache::Pin> ImageCache::pin(const ImageAsset& image, float width, float height) {
  const File& file = file_of(image);
  auto made = std::make_shared<const Pin>(Pin{file.path, wanted_size(file, width, height)});
  std::erase_if(m_pins, [](const std::weak_ptr<const Pin>& p) { return p.expired(); });
  m_pins.push_back(made);
  return made;
}

bool ImageCache::pinned(const File& file, const Raster& raster) const {
  for (const std::weak_ptr<const Pin>& held : m_pins) {
    const std::shared_ptr<const Pin> p = held.lock();
    if (!p || p->path != file.path) continue;
    // The rasters find_raster() would take for the pinned size.
    if (!file.svg || close_enough(raster.picture.width, raster.picture.height, p->size)) return true;
  }
  return false;
}

void ImageCache::let_go(bool over_budget, bool pinned_too) {
  for (auto& [hash, file] : m_files) {
    auto& rasters = file.rasters;
    for (size_t i = rasters.size(); i-- > 0;) {
      const uint64_t age = m_frame - rasters[i].last_used;  // 1: drawn in the frame just ended
      if (age <= kKeepFrames && !(over_budget && age > 1)) continue;
      if (!pinned_too && pinned(file, rasters[i])) continue;
      release(rasters[i]);
      rasters.erase(rasters.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void ImageCache::end_frame() {
  take_finished();
  m_taken_in_this_frame = 0;
  const bool over_budget = m_bytes > m_budget;
  ++m_frame;
  let_go(over_budget, false);
  if (m_bytes > m_budget) let_go(true, true);
}

void ImageCache::clear() {
  // What the workers make from now on is freed when it is taken in.
  for (auto& [hash, file] : m_files)
    for (Raster& raster : file.rasters) release(raster);
  m_files.clear();
  m_bytes = 0;
}

size_t ImageCache::raster_count() const {
  size_t count = 0;
  for (const auto& [hash, file] : m_files) count += file.rasters.size();
  return count;
}

}  // namespace engine
