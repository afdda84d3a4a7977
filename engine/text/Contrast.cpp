/*
 * Each sRGB byte is decoded to linear light and summed by weight, and both the ratio and the edge
 * choice rest on that sum.
 */
#include "engine/text/Contrast.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float linear(uint8_t channel) {
  const float c = static_cast<float>(channel) / 255.0f;
  // Byte 10 (0.0392) still takes the straight segment; byte 11 (0.0431) is the first to take the
  // power curve.
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

float relative_luminance(TextColor c) {
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float contrast_ratio(TextColor a, TextColor b) {
  const float la = relative_luminance(a);
  const float lb = relative_luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TextColor contrasting_edge(TextColor fill, TextColor dark, TextColor light) {
  return contrast_ratio(fill, light) > contrast_ratio(fill, dark) ? light : dark;
}

}  // namespace engine
