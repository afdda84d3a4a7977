// The size of a picture read from its file header, without decoding it: an SVG's width and
// height attributes (or its viewBox when they are missing or in percent), a PNG's IHDR chunk.
// Native-size layout needs it headless, where no renderer decodes images.
//
//   engine::ImageSize size = engine::svg_size(text);   // {0, 0} when the file does not say
#pragma once

#include <string_view>

namespace engine {

struct ImageSize {
  int width = 0;
  int height = 0;
};

ImageSize svg_size(std::string_view text);
ImageSize png_size(std::string_view bytes);

}  // namespace engine
