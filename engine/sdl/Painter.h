// Draws pictures and solid quads given in a widget's own space onto an SDL renderer: through
// the widget's transform into layout space, then through the letterbox into output pixels.
// Axis-aligned quads (the usual case) are copied as whole-pixel rectangles whose edges are
// rounded, not their sizes, so neighbouring widgets tile without seams and a picture made at
// the output's scale lands 1:1 on the pixels; rotated, mirrored or skewed quads go through
// SDL_RenderGeometry. Clipping is to axis-aligned rectangles of the output. begin() starts
// each frame afresh.
//
//   Painter painter(renderer);
//   painter.begin(Letterbox::fit(540, 960));
//   painter.fill({-50, -50, 100, 100}, transform, Color{1, 0, 0, 1});
//   painter.draw(texture, kWholePicture, {-50, -50, 100, 100}, transform, tint);
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/sdl/Letterbox.h"
#include "engine/ui/Transform2D.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Surface;

namespace engine {

class SoftwareBlitter;

// A part of a picture in texture coordinates: 0..1 across, v from the top down.
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};
constexpr UvRect kWholePicture{};

// One copy as it reached SDL, for the benchmark's bare-loop floor: texture, source and target
// rectangles in pixels, modulation colour.
struct DrawRecord {
  SDL_Texture* texture = nullptr;
  int src_x = 0, src_y = 0, src_w = 0, src_h = 0;
  int dst_x = 0, dst_y = 0, dst_w = 0, dst_h = 0;
  uint8_t r = 255, g = 255, b = 255, a = 255;
};

class Painter {
 public:
  // On SDL's software renderer copies go through a SoftwareBlitter (engine/sdl/SoftwareBlitter.h).
  explicit Painter(SDL_Renderer* renderer);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  SDL_Renderer* renderer() const { return m_renderer; }

  // Starts a frame (or a picture) on the current render target with this mapping.
  void begin(const Letterbox& letterbox);
  // Ends a drawn frame: copy plans not used for a while are released.
  void end_frame();
  // The software renderer's copy plans (null on other renderers).
  SoftwareBlitter* blitter() { return m_blitter.get(); }
  const SoftwareBlitter* blitter() const { return m_blitter.get(); }
  // The surface a software renderer draws on, which the blitter may then write itself
  // (OffscreenCanvas::surface()); nothing on other renderers.
  void set_target_surface(SDL_Surface* surface);
  // Plans or not; on by default on the software renderer (for comparing the two).
  void set_planned_copies(bool on);

  // Hidden draws. On the software renderer a frame whose last opaque picture (or solid
  // rectangle) over the whole output was the n-th copy leaves the next frame's first n copies
  // and fills undrawn, and checks that the n-th is that picture again; when it is not, what was
  // left out was needed, cover_missed() says so, and the frame is drawn again without leaving
  // anything out. end_frame_covers() ends a drawn frame.
  bool hiding() const { return m_hidden_ops > 0; }
  bool cover_missed() const { return m_cover_missed || (m_hidden_ops > 0 && !m_cover_seen); }
  void end_frame_covers();
  void stop_hiding() { m_hidden_ops = 0; }
  // The frame drawn again after a miss need not be drawn whole: a pass with
  // set_fingerprint_only(true) and scanning on draws nothing but finds the frame's own last
  // opaque whole-output picture among the planned ones, and hide_below_scanned_cover() then
  // leaves out what lies under it in the pass that draws.
  void set_scanning_covers(bool on) { m_scanning = on; }
  void hide_below_scanned_cover() {
    m_hidden_ops = m_last_cover > 0 ? m_last_cover : 0;
    m_expected_cover = m_last_cover_key;
  }
  const Letterbox& letterbox() const { return m_letterbox; }
  float scale() const { return m_letterbox.scale; }

  // `texture`'s part `source` over the rectangle `local` of the widget's space (y up), mapped
  // into layout space by `transform`, modulated by `tint` (alpha included).
  void draw(SDL_Texture* texture, const UvRect& source, const Rect& local, const Transform2D& transform,
            Color tint);
  // Makes what draw() with the same arguments will need (its planned copy), drawing nothing;
  // false when the frame's share of planning is spent.
  bool prepare(SDL_Texture* texture, const UvRect& source, const Rect& local, const Transform2D& transform,
               Color tint);
  // A solid quad.
  void fill(const Rect& local, const Transform2D& transform, Color color);
  // Solid colour over whole output pixels (the bars, the background).
  void fill_output(const PixelRect& pixels, Color color);

  // Limits drawing to an axis-aligned layout-space rectangle (null: no limit). Setting the clip
  // already in force costs nothing.
  void set_clip(const Rect* layout);

  // The output pixel rectangle an axis-aligned layout rectangle covers, edges rounded.
  PixelRect snap(const Rect& layout) const;

  // While set, every axis-aligned texture copy is also appended here.
  void record_into(std::vector<DrawRecord>* records) { m_records = records; }

  // Every copy, fill and clip of a frame also goes into a fingerprint, which begin() restarts:
  // two frames with the same fingerprint put the same pixels on the output. While
  // fingerprint_only is set nothing reaches SDL, so a frame can be compared with the one on
  // screen before it is drawn.
  void set_fingerprint_only(bool only) { m_fingerprint_only = only; }
  uint64_t fingerprint() const { return m_fingerprint; }

 private:
  struct Clip {
    bool on = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend bool operator==(const Clip&, const Clip&) = default;
  };
  struct Cover {
    SDL_Texture* texture = nullptr;  // null: a solid fill
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const Cover&, const Cover&) = default;
  };
  // Notes the op-th copy or fill of the frame for hiding what is under it.
  void note_cover(int op, const Cover& cover, bool opaque);
  static bool axis_aligned(const Transform2D& t);
  // Cuts a copy that reaches far beyond the output down to the output; false: nothing shows.
  bool trim_far_outside(SDL_Rect& src, SDL_Rect& dst) const;
  // The texture's part and the output rectangle of an axis-aligned copy; false when nothing of
  // it would show.
  bool copy_rects(SDL_Texture* texture, const UvRect& source, const Rect& local, const Transform2D& transform,
                  SDL_Rect& src, SDL_Rect& dst);

  static constexpr uint64_t kFingerprintStart = 14695981039346656037ull;
  // Folds the bytes of a value into the fingerprint (FNV-1a).
  template <class T>
  void mix(const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (size_t i = 0; i < sizeof(T); ++i) m_fingerprint = (m_fingerprint ^ bytes[i]) * 1099511628211ull;
  }

  SDL_Renderer* m_renderer;
  std::unique_ptr<SoftwareBlitter> m_blitter;
  bool m_planned = true;
  Letterbox m_letterbox;
  Clip m_clip;
  int m_output_width = 0;  // the render target's size in pixels
  int m_output_height = 0;
  std::vector<DrawRecord>* m_records = nullptr;
  bool m_fingerprint_only = false;
  uint64_t m_fingerprint = kFingerprintStart;
  bool m_scanning = false;   // a fingerprint-only pass counts ops and notes covers
  int m_op = 0;              // copies and fills that reached SDL this frame, or would have
  int m_hidden_ops = 0;      // the first ones this frame leaves out
  Cover m_expected_cover;    // what the op after them must be
  bool m_cover_missed = false;
  bool m_cover_seen = false;  // the op after the hidden ones was the picture expected
  int m_last_cover = -1;     // this frame's last opaque whole-output op
  Cover m_last_cover_key;
};

}  // namespace engine
