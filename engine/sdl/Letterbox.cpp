/*
 * Scales a canvas uniformly to fit inside the output and centres it.
 */
#include "engine/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::fit(int output_width, int output_height, float canvas_width, float canvas_height) {
  Letterbox box;
  box.canvas_width = canvas_width;
  box.canvas_height = canvas_height;
  // Returning here keeps a zero canvas side out of the divisions below.
  if (output_width <= 0 || output_height <= 0 || canvas_width <= 0 || canvas_height <= 0) {
    box.scale = 0;
    return box;
  }
  box.scale = std::min(static_cast<float>(output_width) / canvas_width,
                       static_cast<float>(output_height) / canvas_height);
  // Rounded down to whole pixels: a 540 × 960 canvas on 1920 × 1080 scales by 1.125, and 656.25
  // becomes 656.
  box.offset_x = std::floor((static_cast<float>(output_width) - canvas_width * box.scale) / 2);
  box.offset_y = std::floor((static_cast<float>(output_height) - canvas_height * box.scale) / 2);
  return box;
}

}  // namespace engine
