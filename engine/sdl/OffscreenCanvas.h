// A picture to draw into without any display: an SDL surface with SDL's software renderer on
// it. Screenshots of headless runs, the pixel tests and the render benchmark draw here; it needs
// no video subsystem at all, so it works with no display and under any SDL_VIDEODRIVER.
//
//   auto canvas = OffscreenCanvas::create(1080, 1920);
//   WidgetRenderer widgets((*canvas)->renderer(), fonts, layouts);
//   widgets.render(world, Letterbox::fit(1080, 1920));
//   (*canvas)->save_png("title.png");
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "base/Result.h"
#include "engine/core/Geometry.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class OffscreenCanvas {
 public:
  static base::Result<std::unique_ptr<OffscreenCanvas>> create(int width, int height);
  ~OffscreenCanvas();
  OffscreenCanvas(const OffscreenCanvas&) = delete;
  OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

  int width() const;
  int height() const;
  SDL_Renderer* renderer() const { return m_renderer; }
  SDL_Surface* surface() const { return m_surface; }

  // The colour of one pixel (x from the left, y from the top), straight alpha.
  struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
  };
  Pixel pixel(int x, int y) const;

  base::Result<void> save_png(const std::filesystem::path& file) const;

 private:
  OffscreenCanvas(SDL_Surface* surface, SDL_Renderer* renderer) : m_surface(surface), m_renderer(renderer) {}
  SDL_Surface* m_surface;
  SDL_Renderer* m_renderer;
};

// Writes a surface as a PNG; the message names the file when it cannot.
base::Result<void> save_png(SDL_Surface* surface, const std::filesystem::path& file);

}  // namespace engine
