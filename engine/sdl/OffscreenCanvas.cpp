/*
 * Pairs a 32-bit surface with a software renderer that draws into it, so reading a pixel and
 * saving a PNG both work from the surface's own memory.
 */
#include "engine/sdl/OffscreenCanvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include "base/Format.h"

namespace engine {

base::Result<std::unique_ptr<OffscreenCanvas>> OffscreenCanvas::create(int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return base::fail(base::format("no picture of {0} × {1}: {2}", width, height, SDL_GetError()));
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    // The message is built before the surface is freed, while SDL's error still belongs to the
    // renderer.
    std::string error = base::format("no software renderer: {0}", SDL_GetError());
    SDL_FreeSurface(surface);
    return base::fail(std::move(error));
  }
  return std::unique_ptr<OffscreenCanvas>(new OffscreenCanvas(surface, renderer));
}

// The renderer draws into the surface, so it has to go first.
OffscreenCanvas::~OffscreenCanvas() {
  SDL_DestroyRenderer(m_renderer);
  SDL_FreeSurface(m_surface);
}

int OffscreenCanvas::width() const { return m_surface->w; }
int OffscreenCanvas::height() const { return m_surface->h; }

// A position outside the picture gives the default pixel, all zeros, instead of failing.
OffscreenCanvas::Pixel OffscreenCanvas::pixel(int x, int y) const {
  Pixel p;
  if (x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) return p;
  // Rows are pitch bytes apart, which may be more than width × 4, so the row offset cannot be
  // worked out from the width.
  const auto* row = static_cast<const uint8_t*>(m_surface->pixels) + static_cast<ptrdiff_t>(y) * m_surface->pitch;
  uint32_t value = 0;
  SDL_memcpy(&value, row + static_cast<ptrdiff_t>(x) * 4, 4);
  SDL_GetRGBA(value, m_surface->format, &p.r, &p.g, &p.b, &p.a);
  return p;
}

base::Result<void> OffscreenCanvas::save_png(const std::filesystem::path& file) const {
  return engine::save_png(m_surface, file);
}

base::Result<void> save_png(SDL_Surface* surface, const std::filesystem::path& file) {
  if (IMG_SavePNG(surface, file.c_str()) != 0)
    return base::fail(base::format("cannot write {0}: {1}", file.string(), SDL_GetError()));
  return {};
}

}  // namespace engine
