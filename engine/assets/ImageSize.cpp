/*
 * Reads pixel dimensions from the first 24 bytes of a PNG or from the root element of an SVG, and
 * gives {0, 0} for what it cannot read. An SVG's width and height count only as a pair: if either
 * is unusable, both come from the viewBox. Sides above 100000 are refused in both formats, which
 * also keeps the conversion to int in range.
 */
#include "engine/assets/ImageSize.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "base/Text.h"

namespace engine {

namespace {

// "1080", "1080px" or "1080.5"; percentages and other units are not a size in pixels.
std::optional<float> svg_length(std::string_view s) {
  s = base::trim(s);
  if (s.size() > 2 && s.substr(s.size() - 2) == "px") s.remove_suffix(2);
  std::optional<float> v = base::parse_float(s);
  // Negated so that NaN is refused too.
  if (!v || !(*v > 0) || *v > 100000) return std::nullopt;
  return v;
}

int to_pixels(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

ImageSize svg_size(std::string_view text) {
  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size())) return {};
  pugi::xml_node svg = doc.child("svg");
  if (!svg) return {};
  std::optional<float> w = svg_length(svg.attribute("width").as_string());
  std::optional<float> h = svg_length(svg.attribute("height").as_string());
  if (w && h) return {to_pixels(*w), to_pixels(*h)};
  std::string box = svg.attribute("viewBox").as_string();
  // The viewBox may separate its numbers with commas or spaces: "0,0 40,30" becomes "0 0 40 30"
  // and gives 40 by 30.
  for (char& c : box)
    if (c == ',') c = ' ';
  float numbers[4];
  int count = 0;
  size_t at = 0;
  while (count < 4) {
    while (at < box.size() && box[at] == ' ') ++at;
    size_t end = box.find(' ', at);
    if (end == std::string::npos) end = box.size();
    // Only at the end of the text, so fewer than four numbers were found.
    if (end == at) break;
    std::optional<float> v = base::parse_float(std::string_view(box).substr(at, end - at));
    if (!v) return {};
    numbers[count++] = *v;
    at = end;
  }
  if (count != 4 || !(numbers[2] > 0) || !(numbers[3] > 0) || numbers[2] > 100000 || numbers[3] > 100000) return {};
  return {to_pixels(numbers[2]), to_pixels(numbers[3])};
}

ImageSize png_size(std::string_view bytes) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 24) return {};
  for (int i = 0; i < 8; ++i)
    if (static_cast<unsigned char>(bytes[i]) != kSignature[i]) return {};
  if (bytes.substr(12, 4) != "IHDR") return {};
  auto be32 = [&](size_t at) {
    uint32_t v = 0;
    // Through unsigned char, since a negative char would smear its sign over the higher bytes; 00
    // 00 04 38 gives 1080.
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > 100000 || h > 100000) return {};
  return {static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace engine
