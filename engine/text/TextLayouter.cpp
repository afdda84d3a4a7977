/*
 * Turns a text into positioned runs in one pass through shared scratch vectors. layout() has
 * collect() clean the text into characters, pieces and paragraphs, then measures the pieces and
 * emits a paragraph whole or hands it to break_paragraph(), which finds line ends and calls
 * emit_line(). Lines are first built relative to themselves and moved into the box once the total
 * height is known. The helpers index into the scratch left by the steps before them, so their
 * order matters.
 */
#include "engine/text/TextLayouter.h"

#include <algorithm>
#include <cmath>

#include "engine/text/LineBreak.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

// Offset that places content of one length inside a space of another; floor division keeps
// an overflowing centred line symmetric to the pixel.
int align_offset(int space, bool centre, bool end) {
  if (end) return space;
  if (!centre) return 0;
  // Integer division truncates toward zero, so negative space is handled apart: -3 gives -((1 + 3)
  // / 2) = -2, where -3 / 2 would give -1.
  return space >= 0 ? space / 2 : -((1 - space) / 2);
}

}  // namespace

// Byte view of the characters [first_char, end_char). end_char may be one past the last character,
// which is why collect() appends a sentinel. The view points into m_buffer and lasts only until
// that is changed.
std::string_view TextLayouter::bytes(uint32_t first_char, uint32_t end_char) const {
  const uint32_t begin = m_chars[first_char].byte;
  return std::string_view(m_buffer).substr(begin, m_chars[end_char].byte - begin);
}

// Turns the spans into one cleaned character sequence (valid UTF-8, no control characters,
// tabs as spaces) cut into paragraphs and pieces.
void TextLayouter::collect(std::string_view text, const TextStyle& style) {
  const int base_size = style.size;
  if (style.markup == TextMarkup::Rich)
    m_parser.parse(text, base_size, m_spans);
  else
    plain_text_spans(text, base_size, m_spans);

  m_buffer.clear();
  m_chars.clear();
  m_pieces.clear();
  m_paragraphs.clear();
  const FontKey base_font{style.family, style.weight, static_cast<int16_t>(base_size)};
  // There is always a current paragraph, so back() below is valid even if no character survives
  // the cleaning.
  m_paragraphs.push_back(Paragraph{0, 0, 0, 0, base_font});
  for (const RichSpan& span : m_spans) {
    const FontKey font{style.family, style.weight, static_cast<int16_t>(span.size)};
    for (size_t at = 0; at < span.text.size();) {
      const Utf8Char c = decode_utf8(span.text, at);
      at += c.length;
      char32_t code_point = c.code_point;
      if (code_point == U'\n') {
        // The newline itself is not stored: "a\nb" gives the character ranges [0, 1) and [1, 2). A
        // trailing newline therefore leaves an empty last paragraph, which still becomes a line.
        const auto here = static_cast<uint32_t>(m_chars.size());
        const auto piece = static_cast<uint32_t>(m_pieces.size());
        m_paragraphs.back().end_char = here;
        m_paragraphs.back().end_piece = piece;
        m_paragraphs.push_back(Paragraph{here, here, piece, piece, font});
        continue;
      }
      if (code_point == U'\t') code_point = U' ';
      // This also drops the '\r' of a "\r\n" pair, leaving the '\n' to end the paragraph.
      if (code_point < 0x20 || code_point == 0x7F) continue;

      const auto index = static_cast<uint32_t>(m_chars.size());
      m_chars.push_back(Char{code_point, static_cast<uint32_t>(m_buffer.size())});
      append_utf8(m_buffer, code_point);
      // The first test keeps a piece from crossing a newline: in "a\nb" the old piece ends at 1
      // and 'b' has index 1, so the remaining tests would join them. Neighbouring spans of the
      // same look do merge into one piece.
      const bool continues = m_pieces.size() > m_paragraphs.back().first_piece &&
                             m_pieces.back().end_char == index && m_pieces.back().font == font &&
                             m_pieces.back().color == span.color;
      if (continues)
        m_pieces.back().end_char = index + 1;
      else
        m_pieces.push_back(Piece{index, index + 1, font, span.color});
    }
  }
  m_paragraphs.back().end_char = static_cast<uint32_t>(m_chars.size());
  m_paragraphs.back().end_piece = static_cast<uint32_t>(m_pieces.size());
  // Added after the last paragraph is closed, so it belongs to no paragraph and is never drawn.
  m_chars.push_back(Char{0, static_cast<uint32_t>(m_buffer.size())});
}

void TextLayouter::mark_breaks(const Paragraph& paragraph) {
  // Sized for the whole text, but only this paragraph's flags are set. Its first character is
  // never marked, as there is nothing before it to break from.
  m_break_before.resize(m_chars.size());
  for (uint32_t i = paragraph.first_char; i < paragraph.end_char; ++i) {
    m_break_before[i] = i > paragraph.first_char &&
                        can_break_between(m_chars[i - 1].code_point, m_chars[i].code_point);
  }
}

// The first character, from `first` on, that no longer fits in `available` pixels.
uint32_t TextLayouter::fit_end(const Paragraph& paragraph, uint32_t first, int available) {
  // Pen position on the line so far. With 100 pixels available and a first piece 60 wide, the next
  // piece is fitted into the remaining 40.
  int pen = 0;
  for (uint32_t p = paragraph.first_piece; p < paragraph.end_piece; ++p) {
    const Piece& piece = m_pieces[p];
    if (piece.end_char <= first) continue;
    const uint32_t begin = std::max(piece.first_char, first);
    const int room = available - pen;
    // Also taken when the outline leaves no width at all; the result is then `first`, and
    // break_paragraph() has to force progress.
    if (room <= 0) return begin;
    const TextFit fit = m_measurer.fit(piece.font, bytes(begin, piece.end_char), room);
    const uint32_t remaining = piece.end_char - begin;
    // Keeps the index inside the piece whatever count the measurer reports.
    const auto fitted =
        static_cast<uint32_t>(std::clamp(fit.characters, 0, static_cast<int>(remaining)));
    if (fitted < remaining) return begin + fitted;
    pen += fit.width;
  }
  return paragraph.end_char;
}

// Greedy breaking: each round takes as much as fits, then backs up to an allowed break. Every path
// leaves line_end greater than start, which is what ends the loop.
void TextLayouter::break_paragraph(const Paragraph& paragraph, int available, TextLayout& out) {
  mark_breaks(paragraph);
  uint32_t start = paragraph.first_char;
  const uint32_t end = paragraph.end_char;
  while (start < end) {
    uint32_t fit = fit_end(paragraph, start, available);
    // Spaces may hang past the edge: the break after them is still a good one.
    while (fit < end && is_break_space(m_chars[fit].code_point)) ++fit;
    uint32_t line_end = end;
    if (fit < end) {
      // In "hello world" with room for eight characters, fit is 8 and the walk back stops at 6,
      // before the 'w'. The space at 5 is trimmed below.
      line_end = fit;
      while (line_end > start && !m_break_before[line_end]) --line_end;
      // No allowed break before the edge: the stretch is wider than the line, so it is split
      // where it overflows, or a little earlier so that the punctuation rules still hold
      // ("×1200，" splits as "×120" / "0，"), keeping at least one character on every line.
      if (line_end == start) {
        // fit equals start when not even one character fits, so one is taken anyway.
        line_end = std::max(fit, start + 1);
        // When start + 1 is the end of the text, m_chars[split] reads the sentinel, so the lookup
        // stays in bounds.
        uint32_t split = line_end;
        while (split > start + 1 && (is_closing_punctuation(m_chars[split].code_point) ||
                                     is_opening_punctuation(m_chars[split - 1].code_point)))
          --split;
        // If backing up reaches the second character and that is still a closing mark, no better
        // split was found and the line keeps its full width. "，，，，" with room for three stays
        // split after the third.
        if (split > start + 1 || !is_closing_punctuation(m_chars[split].code_point))
          line_end = split;
      }
    }
    // Trailing spaces take no part in the line's width, so they do not shift centred or
    // right-aligned text. A line of spaces alone ends up empty but is still emitted.
    uint32_t content_end = line_end;
    while (content_end > start && is_break_space(m_chars[content_end - 1].code_point))
      --content_end;
    emit_line(paragraph, start, content_end, out);
    start = line_end;
    while (start < end && is_break_space(m_chars[start].code_point)) ++start;
  }
}

// Appends the line [first, end) with its runs; positions are relative to the line for now.
void TextLayouter::emit_line(const Paragraph& paragraph, uint32_t first, uint32_t end,
                             TextLayout& out) {
  TextLine line;
  line.first_run = static_cast<uint32_t>(out.runs.size());
  int ascent = 0;
  int line_skip = 0;
  int pen = 0;
  for (uint32_t p = paragraph.first_piece; p < paragraph.end_piece; ++p) {
    const Piece& piece = m_pieces[p];
    const uint32_t begin = std::max(piece.first_char, first);
    const uint32_t stop = std::min(piece.end_char, end);
    // Skips pieces outside the line; a piece that straddles a line break yields a run on each
    // side.
    if (begin >= stop) continue;
    const std::string_view piece_text = bytes(begin, stop);
    const FontMetrics metrics = m_measurer.metrics(piece.font);
    TextRun run;
    run.text_begin = static_cast<uint32_t>(out.text.size());
    run.text_length = static_cast<uint32_t>(piece_text.size());
    run.font = piece.font;
    run.color = piece.color;
    run.x = pen;
    run.y = metrics.ascent;  // the run's ascent until the line's is known
    // Whole pieces reuse the width layout() has just measured, so m_piece_widths must be filled
    // before a paragraph is emitted. A cut piece is measured again.
    const bool whole_piece = begin == piece.first_char && stop == piece.end_char;
    run.width = whole_piece ? m_piece_widths[p] : m_measurer.width(piece.font, piece_text);
    run.height = metrics.height;
    out.text.append(piece_text);
    out.text.push_back('\0');
    out.runs.push_back(run);
    pen += run.width;
    ascent = std::max(ascent, metrics.ascent);
    line_skip = std::max(line_skip, metrics.line_skip);
  }
  line.run_count = static_cast<uint32_t>(out.runs.size()) - line.first_run;
  // An empty line has no run to size it, so the paragraph's font gives its height and baseline.
  if (line.run_count == 0) {
    const FontMetrics metrics = m_measurer.metrics(paragraph.font);
    ascent = metrics.ascent;
    line_skip = metrics.line_skip;
  }
  // Puts runs of different sizes on one baseline: ascents of 30 and 20 give y = 0 and y = 10.
  for (uint32_t r = line.first_run; r < line.first_run + line.run_count; ++r)
    out.runs[r].y = ascent - out.runs[r].y;
  line.width = pen;
  // Line spacing scales only the box height. The baseline stays one ascent below the top, so added
  // spacing appears under the text.
  line.height = static_cast<int>(std::lround(static_cast<float>(line_skip) * m_line_spacing));
  line.baseline = ascent;
  out.lines.push_back(line);
}

void TextLayouter::layout(std::string_view text, const TextStyle& requested_style, int box_width,
                          int box_height, TextLayout& out) {
  // Cleared before `text` is read, so `text` must not view into out.text.
  out.clear();
  const TextStyle style = normalized(requested_style);
  // Far beyond any screen, and small enough that the arithmetic below cannot overflow.
  constexpr int kMaxBox = 1 << 24;
  box_width = std::clamp(box_width, -kMaxBox, kMaxBox);
  box_height = std::clamp(box_height, -kMaxBox, kMaxBox);
  const int outline = style.outline;
  out.outline = outline;
  m_line_spacing = style.line_spacing;
  // An empty text has no lines, only the outline margins, unlike "\n", which yields two empty
  // lines.
  if (text.empty()) {
    out.width = out.height = out.preferred_width = 2 * outline;
    return;
  }
  collect(text, style);

  // Can be negative when the outline is wider than the box; wrapping then puts one character on a
  // line.
  const int available = box_width - 2 * outline;
  int natural_max = 0;
  m_piece_widths.resize(m_pieces.size());
  for (const Paragraph& paragraph : m_paragraphs) {
    int natural = 0;
    for (uint32_t p = paragraph.first_piece; p < paragraph.end_piece; ++p) {
      m_piece_widths[p] =
          m_measurer.width(m_pieces[p].font, bytes(m_pieces[p].first_char, m_pieces[p].end_char));
      natural += m_piece_widths[p];
    }
    // Taken before any wrapping, so preferred_width does not depend on the box.
    natural_max = std::max(natural_max, natural);
    const bool empty = paragraph.first_char == paragraph.end_char;
    // Empty paragraphs must go straight to emit_line(), since the loop in break_paragraph() would
    // emit nothing and the blank line would vanish.
    if (style.overflow == TextOverflow::Overflow || natural <= available || empty)
      emit_line(paragraph, paragraph.first_char, paragraph.end_char, out);
    else
      break_paragraph(paragraph, available, out);
  }

  int content_width = 0;
  int content_height = 0;
  for (const TextLine& line : out.lines) {
    content_width = std::max(content_width, line.width);
    content_height += line.height;
  }
  const int inner_width = box_width - 2 * outline;
  const int inner_height = box_height - 2 * outline;
  // Content taller than the box gives a negative offset for middle and bottom alignment, so it
  // starts above the box rather than being cut.
  int y =
      outline + align_offset(inner_height - content_height, style.vertical == VerticalAlign::Middle,
                             style.vertical == VerticalAlign::Bottom);
  for (TextLine& line : out.lines) {
    line.x = outline + align_offset(inner_width - line.width,
                                    style.horizontal == HorizontalAlign::Center,
                                    style.horizontal == HorizontalAlign::Right);
    line.y = y;
    line.baseline += y;
    // Run positions were relative to their line until here, so this shift must happen exactly
    // once.
    for (uint32_t r = line.first_run; r < line.first_run + line.run_count; ++r) {
      out.runs[r].x += line.x;
      out.runs[r].y += y;
    }
    y += line.height;
  }
  out.width = content_width + 2 * outline;
  out.height = content_height + 2 * outline;
  out.preferred_width = natural_max + 2 * outline;
}

}  // namespace engine
