// Where the design canvas lands in an output (a window's drawable, an offscreen picture): one
// uniform scale that makes the whole canvas fit, centred, with bars filling what is left on two
// sides. Drawing and pointer input use the same Letterbox, so a press lands exactly on the
// pixels the widget was drawn on, at any window size or pixel density.
//
// Layout space has y up (engine/core/Geometry.h); output pixels have y down from the top left.
//
//   Letterbox box = Letterbox::fit(1080, 2400);          // a tall phone: bars above and below
//   Vec2 design = box.to_layout({x_pixels, y_pixels});   // for the pointer
//   Vec2 pixel = box.to_output(design);                  // for drawing
#pragma once

#include "engine/core/Geometry.h"
#include "engine/runtime/Display.h"

namespace engine {

constexpr float kCanvasWidth = static_cast<float>(kDesignWidth);
constexpr float kCanvasHeight = static_cast<float>(kDesignHeight);

// A rectangle in output pixels, top left and size.
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct Letterbox {
  float scale = 1;     // output pixels per design pixel
  float offset_x = 0;  // output pixel of the canvas's top-left corner
  float offset_y = 0;
  float canvas_width = kCanvasWidth;
  float canvas_height = kCanvasHeight;

  // The canvas scaled to fit an output of that many pixels. The offsets are whole pixels so
  // that the canvas's edges fall on pixel boundaries. An empty output gives scale 0.
  static Letterbox fit(int output_width, int output_height, float canvas_width = kCanvasWidth,
                       float canvas_height = kCanvasHeight);

  // A design point (y up) to an output pixel position (y down), and back.
  Vec2 to_output(Vec2 layout) const {
    return {offset_x + layout.x * scale, offset_y + (canvas_height - layout.y) * scale};
  }
  Vec2 to_layout(Vec2 output) const {
    if (scale <= 0) return {0, 0};
    return {(output.x - offset_x) / scale, canvas_height - (output.y - offset_y) / scale};
  }
  // A layout rectangle (lower-left corner, y up) in output pixels.
  PixelRect output_rect(const Rect& layout) const {
    return {offset_x + layout.x * scale, offset_y + (canvas_height - layout.y - layout.height) * scale,
            layout.width * scale, layout.height * scale};
  }
  // The canvas itself in output pixels: everything outside it is the bars.
  PixelRect viewport() const {
    return {offset_x, offset_y, canvas_width * scale, canvas_height * scale};
  }
  // Whether an output pixel position lies on the canvas (not on a bar).
  bool on_canvas(Vec2 output) const {
    const Vec2 p = to_layout(output);
    return scale > 0 && p.x >= 0 && p.x < canvas_width && p.y > 0 && p.y <= canvas_height;
  }
};

}  // namespace engine
