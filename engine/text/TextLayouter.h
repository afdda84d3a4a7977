// Lays out a text in a box: markup into runs, "\n" into lines, Chinese line breaking when the
// text must wrap, then alignment. Widths come from a TextMeasurer (real glyph advances through
// SDL_ttf), so the same code runs in the window and headless. The layouter keeps its scratch
// space between calls, and `layout` reuses the output's vectors: re-laying out a text no
// longer than an earlier one allocates nothing. Not thread-safe; one per measurer is plenty.
//
//   TextLayouter layouter(fonts);
//   TextLayout layout;
//   layouter.layout("获得<color=#ffd700>灵石×100</color>！", style, 400, 120, layout);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextMeasurer.h"
#include "engine/text/TextStyle.h"

namespace engine {

class TextLayouter {
 public:
  explicit TextLayouter(TextMeasurer& measurer) : m_measurer(measurer) {}

  // Replaces `out` with the layout of `text` in a box_width × box_height box. In wrap mode the
  // lines fit box_width less twice the outline; a single character always goes on a line, so
  // a box too narrow for anything still shows one character per line.
  void layout(std::string_view text, const TextStyle& style, int box_width, int box_height,
              TextLayout& out);

  TextMeasurer& measurer() { return m_measurer; }

 private:
  struct Char {
    char32_t code_point;
    uint32_t byte;  // offset in m_buffer
  };
  // Consecutive characters of one font and colour inside one paragraph.
  struct Piece {
    uint32_t first_char;
    uint32_t end_char;
    FontKey font;
    std::optional<TextColor> color;
  };
  // Text between hard line breaks.
  struct Paragraph {
    uint32_t first_char;
    uint32_t end_char;
    uint32_t first_piece;
    uint32_t end_piece;
    FontKey font;  // the font in effect where it starts, which sizes it when empty
  };

  void collect(std::string_view text, const TextStyle& style);
  void mark_breaks(const Paragraph& paragraph);
  uint32_t fit_end(const Paragraph& paragraph, uint32_t first, int available);
  void break_paragraph(const Paragraph& paragraph, int available, TextLayout& out);
  void emit_line(const Paragraph& paragraph, uint32_t first, uint32_t end, TextLayout& out);
  std::string_view bytes(uint32_t first_char, uint32_t end_char) const;

  TextMeasurer& m_measurer;
  RichTextParser m_parser;
  std::vector<RichSpan> m_spans;
  std::string m_buffer;       // the cleaned text without line breaks
  std::vector<Char> m_chars;  // plus one sentinel at m_buffer.size()
  std::vector<Piece> m_pieces;
  std::vector<Paragraph> m_paragraphs;
  std::vector<int> m_piece_widths;      // natural width of each whole piece
  std::vector<uint8_t> m_break_before;  // per character: a line may start here
  float m_line_spacing = 1.0f;
};

}  // namespace engine
