// Fonts for the text tests: the real system library (tests/support/SystemFonts.h), and a
// measurer with fixed advances for tests that need exact line contents.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/FontLibrary.h"
#include "engine/text/LineBreak.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"
#include "tests/support/SystemFonts.h"

namespace engine::test {

// CJK characters are `size` wide, everything else half of it; a line skip of 1.25 × size.
class FixedMeasurer final : public TextMeasurer {
 public:
  static int advance(char32_t c, int size) { return is_cjk(c) ? size : size / 2; }

  FontMetrics metrics(FontKey key) override {
    return FontMetrics{key.size * 4 / 5, key.size / 5, key.size, key.size * 5 / 4};
  }
  int width(FontKey key, std::string_view text) override {
    int total = 0;
    for (size_t at = 0; at < text.size();) {
      const Utf8Char c = decode_utf8(text, at);
      total += advance(c.code_point, key.size);
      at += c.length;
    }
    return total;
  }
  TextFit fit(FontKey key, std::string_view text, int max_width) override {
    TextFit fit;
    for (size_t at = 0; at < text.size();) {
      const Utf8Char c = decode_utf8(text, at);
      const int next = fit.width + advance(c.code_point, key.size);
      if (next > max_width) break;
      fit.width = next;
      ++fit.characters;
      at += c.length;
    }
    return fit;
  }
};

// The text of each line, its runs joined.
inline std::vector<std::string> line_texts(const TextLayout& layout) {
  std::vector<std::string> lines;
  for (const TextLine& line : layout.lines) {
    std::string text;
    for (uint32_t r = line.first_run; r < line.first_run + line.run_count; ++r)
      text += layout.run_text(layout.runs[r]);
    lines.push_back(text);
  }
  return lines;
}

}  // namespace engine::test
