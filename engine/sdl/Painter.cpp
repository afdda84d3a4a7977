/*
 * Draws textured and plain rectangles given in layout space, placing them through the frame's
 * letterbox. Upright ones are snapped to whole pixels and copied; turned or mirrored ones become
 * two triangles. Whatever gets that far is mixed into a fingerprint of the frame, which can also
 * be taken without drawing. Operations are numbered from begin, so that the next frame can skip
 * those lying under a full-output opaque picture; end_frame_covers carries that number over, and
 * note_cover checks that the picture really came back.
 */
#include "engine/sdl/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/sdl/SoftwareBlitter.h"

namespace engine {

namespace {

constexpr float kAxisSlack = 1e-6f;

// Rounds to the nearest step: 0.5 becomes 128. A small positive value such as 0.001 becomes 0,
// which is why callers test alpha again after converting. NaN gives 0.
uint8_t channel(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}

SDL_Color to_sdl(Color c) { return SDL_Color{channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

int round_edge(float v) {
  // Far outside any output; keeps the conversion defined for absurd layouts (a zero scale's
  // inverse, an infinite size from a template).
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -1.0e7f, 1.0e7f)));
}

// A corner SDL can rasterise: finite and within a range its integer arithmetic survives.
bool drawable(Vec2 p) {
  constexpr float kLimit = 1.0e6f;
  // A NaN coordinate fails its comparison, so it is rejected like an infinite one.
  return std::abs(p.x) < kLimit && std::abs(p.y) < kLimit;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer) : m_renderer(renderer) {
  // With other renderers m_blitter stays null, and drawing goes through SDL's own calls.
  if (SoftwareBlitter::is_software(renderer)) m_blitter = std::make_unique<SoftwareBlitter>(renderer);
}

Painter::~Painter() = default;

void Painter::end_frame() {
  if (m_blitter) m_blitter->end_frame();
}

void Painter::set_target_surface(SDL_Surface* surface) {
  if (m_blitter) m_blitter->set_target_surface(surface);
}

// Suppose the last frame ended with operation 12 as its last full opaque cover. This frame then
// skips 0 to 11, and whatever is noted as number 12 must be that same cover; anything else marks a
// miss, because the skipped operations may have been visible. An active clip rules a cover out,
// since pixels outside it would show through.
void Painter::note_cover(int op, const Cover& cover, bool opaque) {
  const bool whole = !m_clip.on && cover.x <= 0 && cover.y <= 0 && cover.x + cover.w >= m_output_width &&
                     cover.y + cover.h >= m_output_height;
  if (op == m_hidden_ops && m_hidden_ops > 0) {
    if (whole && opaque && cover == m_expected_cover)
      m_cover_seen = true;
    else
      m_cover_missed = true;
  }
  if (whole && opaque) {
    m_last_cover = op;
    m_last_cover_key = cover;
  }
}

void Painter::end_frame_covers() {
  // What the next frame may leave undrawn: everything before this frame's last opaque picture
  // over the whole output, checked when that picture comes round again.
  m_hidden_ops = m_planned && !cover_missed() && m_last_cover > 0 ? m_last_cover : 0;
  m_expected_cover = m_last_cover_key;
}

void Painter::set_planned_copies(bool on) {
  m_planned = on;
  if (!on && m_blitter) m_blitter->clear();
}

// Must come before the frame's drawing. The hidden count and the expected cover are deliberately
// not reset: they come from the previous frame and are tested during this one.
void Painter::begin(const Letterbox& letterbox) {
  m_letterbox = letterbox;
  m_op = 0;
  m_cover_missed = false;
  m_cover_seen = false;
  m_last_cover = -1;
  m_clip = {};
  if (!m_fingerprint_only) SDL_RenderSetClipRect(m_renderer, nullptr);
  SDL_Rect viewport{0, 0, 0, 0};
  SDL_RenderGetViewport(m_renderer, &viewport);
  m_output_width = viewport.w;
  m_output_height = viewport.h;
  m_fingerprint = kFingerprintStart;
  // The output size is part of the fingerprint, so a resize changes it even if the operations stay
  // the same.
  mix(viewport.w);
  mix(viewport.h);
}

// Mirrored, half-turned or zero-scaled transforms fail the sign tests and take the triangle path.
bool Painter::axis_aligned(const Transform2D& t) {
  return std::abs(t.b) <= kAxisSlack && std::abs(t.c) <= kAxisSlack && t.a > 0 && t.d > 0;
}

bool Painter::trim_far_outside(SDL_Rect& src, SDL_Rect& dst) const {
  // Copies reaching far past the output are cut to it, with the part of the picture that lands
  // there: the software renderer would otherwise make a scaled copy of the whole destination,
  // which for a template's absurd size is more memory than there is. Ordinary copies, even
  // partly off screen, go as they are, so their pixels are exactly those of the whole picture.
  const int margin = 2048;
  const int64_t x0 = dst.x, y0 = dst.y, x1 = int64_t{dst.x} + dst.w, y1 = int64_t{dst.y} + dst.h;
  if (x0 >= -margin && y0 >= -margin && x1 <= m_output_width + margin && y1 <= m_output_height + margin) return true;
  const int64_t cx0 = std::max<int64_t>(x0, 0), cy0 = std::max<int64_t>(y0, 0);
  const int64_t cx1 = std::min<int64_t>(x1, m_output_width), cy1 = std::min<int64_t>(y1, m_output_height);
  // No part reaches the output, so the caller draws nothing.
  if (cx1 <= cx0 || cy1 <= cy0) return false;
  // For an output 1024 wide, a 64-pixel source stretched over 8192 pixels from x = -4096 has sx =
  // 1/128. The visible part starts at source pixel 4096/128 = 32 and ends at 5120/128 = 40, so 8
  // source pixels fill the 1024. Floor and ceil widen the cut outwards, keeping source pixels that
  // are partly visible.
  const double sx = static_cast<double>(src.w) / static_cast<double>(dst.w);
  const double sy = static_cast<double>(src.h) / static_cast<double>(dst.h);
  const int u0 = src.x + static_cast<int>(std::floor(static_cast<double>(cx0 - x0) * sx));
  const int v0 = src.y + static_cast<int>(std::floor(static_cast<double>(cy0 - y0) * sy));
  const int u1 = src.x + static_cast<int>(std::ceil(static_cast<double>(cx1 - x0) * sx));
  const int v1 = src.y + static_cast<int>(std::ceil(static_cast<double>(cy1 - y0) * sy));
  src = SDL_Rect{u0, v0, std::max(1, u1 - u0), std::max(1, v1 - v0)};
  dst = SDL_Rect{static_cast<int>(cx0), static_cast<int>(cy0), static_cast<int>(cx1 - cx0), static_cast<int>(cy1 - cy0)};
  return true;
}

// Rounds the edges, not the size, so rectangles that share an edge in layout also meet on screen.
// At scale 1 with no offset, spans 0..10.4 and 10.4..20.8 become 0..10 and 10..21, without gap or
// overlap. A very thin one can end up with no width.
PixelRect Painter::snap(const Rect& layout) const {
  const Vec2 top_left = m_letterbox.to_output({layout.x, layout.y + layout.height});
  const Vec2 bottom_right = m_letterbox.to_output({layout.x + layout.width, layout.y});
  const int x0 = round_edge(top_left.x), y0 = round_edge(top_left.y);
  const int x1 = round_edge(bottom_right.x), y1 = round_edge(bottom_right.y);
  return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
}

bool Painter::copy_rects(SDL_Texture* texture, const UvRect& source, const Rect& local, const Transform2D& transform,
                         SDL_Rect& src, SDL_Rect& dst) {
  // Only the origin goes through the whole transform and the size is scaled by a and d, so this
  // holds for axis-aligned transforms alone.
  const Vec2 origin = transform.apply({local.x, local.y});
  const PixelRect pixels = snap({origin.x, origin.y, local.width * transform.a, local.height * transform.d});
  if (pixels.width <= 0 || pixels.height <= 0) return false;
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  // Texture coordinates become whole source pixels: 0.25 to 0.5 of a 256-pixel texture starts at
  // 64 and is 64 wide. A reversed or empty range gives false.
  src = SDL_Rect{round_edge(source.u0 * static_cast<float>(tw)), round_edge(source.v0 * static_cast<float>(th)), 0, 0};
  src.w = round_edge(source.u1 * static_cast<float>(tw)) - src.x;
  src.h = round_edge(source.v1 * static_cast<float>(th)) - src.y;
  if (src.w <= 0 || src.h <= 0) return false;
  dst = SDL_Rect{static_cast<int>(pixels.x), static_cast<int>(pixels.y), static_cast<int>(pixels.width),
                 static_cast<int>(pixels.height)};
  return trim_far_outside(src, dst);
}

// Answers true at once for a copy that would draw nothing or would not go through the blitter.
// Otherwise it plans with the same rectangles and colour that draw works out, so the two must keep
// deriving them alike.
bool Painter::prepare(SDL_Texture* texture, const UvRect& source, const Rect& local, const Transform2D& transform,
                      Color tint) {
  if (!texture || !(tint.a > 0) || !(local.width > 0) || !(local.height > 0)) return true;
  const SDL_Color color = to_sdl(tint);
  if (color.a == 0 || !m_blitter || !m_planned || !axis_aligned(transform)) return true;
  SDL_Rect src, dst;
  if (!copy_rects(texture, source, local, transform, src, dst)) return true;
  return m_blitter->plan(texture, src, dst, color);
}

void Painter::draw(SDL_Texture* texture, const UvRect& source, const Rect& local, const Transform2D& transform,
                   Color tint) {
  if (!texture || !(tint.a > 0) || !(local.width > 0) || !(local.height > 0)) return;
  const SDL_Color color = to_sdl(tint);
  if (color.a == 0) return;
  if (axis_aligned(transform)) {
    SDL_Rect src, dst;
    if (!copy_rects(texture, source, local, transform, src, dst)) return;
    // Mixed before any return below, so a fingerprint pass and a drawing pass mix in the same
    // values, and skipped operations still count.
    mix(texture);
    mix(src);
    mix(dst);
    mix(color);
    if (m_fingerprint_only) {
      if (m_scanning) {
        // A scan numbers operations as drawing does and notes covers without touching the output.
        // The two numberings must agree, or the hidden count would point at the wrong picture.
        const int op = m_op++;
        if (m_blitter && m_planned)
          note_cover(op, Cover{texture, dst.x, dst.y, dst.w, dst.h}, m_blitter->has_opaque_plan(texture, src, dst, color));
      }
      return;
    }
    const int op = m_op++;
    if (op < m_hidden_ops) return;  // under the opaque picture drawn later
    if (m_blitter && m_planned) {
      m_blitter->copy(texture, src, dst, color);
      note_cover(op, Cover{texture, dst.x, dst.y, dst.w, dst.h}, m_blitter->opaque_plan(texture, src, dst, color));
    } else {
      // Colour and alpha modulation stay on the texture after the copy, so both are set each time.
      SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
      SDL_SetTextureAlphaMod(texture, color.a);
      SDL_RenderCopy(m_renderer, texture, &src, &dst);
    }
    if (m_records)
      m_records->push_back(DrawRecord{texture, src.x, src.y, src.w, src.h, dst.x, dst.y, dst.w, dst.h, color.r,
                                      color.g, color.b, color.a});
    return;
  }
  // Corners counter-clockwise from the lower left in widget space; v runs downwards.
  const Vec2 corners[4] = {{local.x, local.y},
                           {local.x + local.width, local.y},
                           {local.x + local.width, local.y + local.height},
                           {local.x, local.y + local.height}};
  const SDL_FPoint uv[4] = {{source.u0, source.v1}, {source.u1, source.v1}, {source.u1, source.v0}, {source.u0, source.v0}};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = m_letterbox.to_output(transform.apply(corners[i]));
    // One unusable corner drops the whole quad, before it is mixed in or given a number.
    if (!drawable(p)) return;
    vertices[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, color, uv[i]};
  }
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  mix(texture);
  mix(vertices);
  if (m_fingerprint_only) {
    // Triangles take a number but are not offered as covers.
    if (m_scanning) ++m_op;
    return;
  }
  if (m_op++ < m_hidden_ops) return;
  SDL_RenderGeometry(m_renderer, texture, vertices, 4, kIndices, 6);
}

void Painter::fill(const Rect& local, const Transform2D& transform, Color fill_color) {
  if (!(fill_color.a > 0) || !(local.width > 0) || !(local.height > 0)) return;
  const SDL_Color color = to_sdl(fill_color);
  if (color.a == 0) return;
  if (axis_aligned(transform)) {
    const Vec2 origin = transform.apply({local.x, local.y});
    // Upright fills share fill_output's snapping, cover and blitter handling.
    fill_output(snap({origin.x, origin.y, local.width * transform.a, local.height * transform.d}), fill_color);
    return;
  }
  const Vec2 corners[4] = {{local.x, local.y},
                           {local.x + local.width, local.y},
                           {local.x + local.width, local.y + local.height},
                           {local.x, local.y + local.height}};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = m_letterbox.to_output(transform.apply(corners[i]));
    if (!drawable(p)) return;
    vertices[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, color, SDL_FPoint{0, 0}};
  }
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  mix(vertices);
  if (m_fingerprint_only) {
    if (m_scanning) ++m_op;
    return;
  }
  if (m_op++ < m_hidden_ops) return;
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(m_renderer, nullptr, vertices, 4, kIndices, 6);
}

// Takes output pixels already placed, so the letterbox is not applied here.
void Painter::fill_output(const PixelRect& pixels, Color fill_color) {
  const SDL_Color color = to_sdl(fill_color);
  if (color.a == 0 || pixels.width <= 0 || pixels.height <= 0) return;
  mix(pixels);
  mix(color);
  const SDL_Rect rect{static_cast<int>(pixels.x), static_cast<int>(pixels.y), static_cast<int>(pixels.width),
                      static_cast<int>(pixels.height)};
  if (m_fingerprint_only) {
    if (m_scanning) {
      const int op = m_op++;
      if (m_blitter && m_planned) note_cover(op, Cover{nullptr, rect.x, rect.y, rect.w, rect.h}, color.a == 255);
    }
    return;
  }
  const int op = m_op++;
  if (op < m_hidden_ops) return;
  // The cover holds a rectangle and no colour: a background that changes colour while staying
  // opaque still hides what is under it.
  if (m_blitter && m_planned) note_cover(op, Cover{nullptr, rect.x, rect.y, rect.w, rect.h}, color.a == 255);
  if (m_blitter && m_planned) {
    m_blitter->fill(rect, color);
    return;
  }
  // At alpha 255 blending would give the plain colour anyway, so it is switched off.
  SDL_SetRenderDrawBlendMode(m_renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
  SDL_RenderFillRect(m_renderer, &rect);
}

void Painter::set_clip(const Rect* layout) {
  Clip clip;
  if (layout) {
    const PixelRect pixels = snap(*layout);
    clip = Clip{true, static_cast<int>(pixels.x), static_cast<int>(pixels.y), static_cast<int>(pixels.x + pixels.width),
                static_cast<int>(pixels.y + pixels.height)};
  }
  // Setting the same clip again changes neither the fingerprint nor the renderer.
  if (clip == m_clip) return;
  // Kept in a fingerprint pass too, since note_cover reads it during a scan.
  m_clip = clip;
  mix(clip.on);
  mix(clip.x0);
  mix(clip.y0);
  mix(clip.x1);
  mix(clip.y1);
  if (m_fingerprint_only) return;
  if (!clip.on) {
    SDL_RenderSetClipRect(m_renderer, nullptr);
    return;
  }
  // An empty clip must still clip everything, and SDL reads a zero-sized rectangle as "no
  // clip" on some renderers: an empty one becomes one pixel outside the output.
  SDL_Rect rect{clip.x0, clip.y0, std::max(0, clip.x1 - clip.x0), std::max(0, clip.y1 - clip.y0)};
  if (rect.w == 0 || rect.h == 0) rect = SDL_Rect{-10, -10, 1, 1};
  SDL_RenderSetClipRect(m_renderer, &rect);
}

}  // namespace engine
