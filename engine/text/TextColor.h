// The colour of a piece of text: 8-bit channels, straight (not premultiplied) alpha. A rich-text
// run carries one when the markup names a colour; runs without one take the widget's colour at
// draw time, so recolouring a label never invalidates its layout.
//
//   TextColor gold = TextColor::from_rgb(0xFFD700);
#pragma once

#include <cstdint>

namespace engine {

struct TextColor {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
  uint8_t a = 255;

  static constexpr TextColor from_rgb(uint32_t rgb, uint8_t alpha = 255) {
    return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
            static_cast<uint8_t>(rgb), alpha};
  }
  friend constexpr bool operator==(const TextColor&, const TextColor&) = default;
};

}  // namespace engine
