// How far two colours stand apart to the eye: the ratio of their relative luminances (sRGB
// decoded to linear light, weighted by how bright each primary looks), each plus 0.05, the
// lighter over the darker. 1 for a colour against itself, 21 for black against white; body
// text reads comfortably from 4.5. The outline of a label and the checks over screenshots both
// use it, so the edge chosen for a colour is the edge the check measures.
//
//   float r = engine::contrast_ratio(TextColor::from_rgb(0x3a830e), TextColor::from_rgb(0x000000));
#pragma once

#include "engine/text/TextColor.h"

namespace engine {

// 0 for black, 1 for white; alpha is ignored.
float relative_luminance(TextColor c);
float contrast_ratio(TextColor a, TextColor b);
// Whichever of the two edge colours stands apart more from `fill`; `dark` on a tie.
TextColor contrasting_edge(TextColor fill, TextColor dark, TextColor light);

}  // namespace engine
