// The result of laying out one text in a box: lines, and in each line the runs of one font and
// colour with their pen positions. The renderer draws each run as one piece at (x, y); the
// content-size fitter and the layout groups read the extent. All positions are whole pixels,
// relative to the top left of the box, y growing downwards, as pictures are drawn. (Layout
// space has y up: a run's top left there is (rect.x + run.x, rect.y + rect.height - run.y).)
//
// With an outline, every run keeps its fill position and the outline spreads `outline` pixels
// around it; the extent includes that margin on all four sides, and the outlined picture of a
// run is drawn at (x - outline, y - outline).
//
//   const TextLayout& layout = cache.get(text, style, rect_width, rect_height);
//   for (const TextRun& run : layout.runs) draw(layout.run_text(run), run.font, run.x, run.y);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/FontKey.h"
#include "engine/text/TextColor.h"

namespace engine {

struct TextRun {
  uint32_t text_begin = 0;  // byte range in TextLayout::text; use TextLayout::run_text
  uint32_t text_length = 0;
  FontKey font;
  std::optional<TextColor> color;  // from markup; none: the widget's colour
  int x = 0;                       // top left of the run's fill box
  int y = 0;
  int width = 0;   // advance width of the run
  int height = 0;  // the font's height; the baseline is `ascent` below y
};

struct TextLine {
  uint32_t first_run = 0;
  uint32_t run_count = 0;  // zero for an empty line
  int x = 0;               // left end of the line's content
  int y = 0;               // top of the line box
  int width = 0;
  int height = 0;    // line box height (line skip × line spacing)
  int baseline = 0;  // y of the baseline in box coordinates
};

struct TextLayout {
  std::vector<TextLine> lines;
  std::vector<TextRun> runs;
  // Run texts, each followed by a NUL byte, so that run_text(run).data() can go to C APIs.
  std::string text;
  int width = 0;  // extent of the laid-out lines, outline included
  int height = 0;
  int preferred_width = 0;  // widest line if nothing wrapped, outline included
  int outline = 0;

  // Valid UTF-8, NUL-terminated at data() + size().
  std::string_view run_text(const TextRun& run) const {
    return std::string_view(text).substr(run.text_begin, run.text_length);
  }
  // The preferred height is that of this layout: ask for a layout at the width the rectangle
  // will have (for a fitter that sizes both ways, the preferred width).
  int preferred_height() const { return height; }

  void clear() {
    lines.clear();
    runs.clear();
    text.clear();
    width = height = preferred_width = outline = 0;
  }
};

}  // namespace engine
