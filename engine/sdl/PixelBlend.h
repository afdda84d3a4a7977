// Rows of 32-bit ARGB pixels (straight alpha, 0xAARRGGBB in a uint32_t) blended four at a time
// with SSE2 where the processor has it, onto an opaque target (the canvas is cleared opaque
// before anything is drawn on it), with the same arithmetic as SDL's software blitter and
// rectangle fill there, so a picture composed here has the pixels SDL would give:
//
// - a picture over the target: each channel is (s·a >> 8) + (d·(255 − a) >> 8), alpha taken as
//   255 for the source's own alpha channel; a transparent pixel leaves the target as it is and
//   an opaque one replaces it;
// - a solid colour over the target: each channel is s·a / 255 + d·(255 − a) / 255.
//
//   blend_over(row_of_target, row_of_picture, width);
//   blend_fill(row_of_target, width, SDL_Color{0, 0, 0, 176});
#pragma once

#include <cstdint>

namespace engine {

void blend_over(uint32_t* dst, const uint32_t* src, int count);
void blend_fill(uint32_t* dst, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace engine
