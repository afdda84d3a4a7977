#include "engine/text/RichText.h"

#include <cstdint>

#include "engine/text/FontKey.h"

namespace engine {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<TextColor> parse_color(std::string_view value) {
  if (value.empty() || value.front() != '#') return std::nullopt;
  value.remove_prefix(1);
  if (value.size() != 6 && value.size() != 8) return std::nullopt;
  uint32_t bits = 0;
  for (char c : value) {
    const int digit = hex_value(c);
    if (digit < 0) return std::nullopt;
    bits = (bits << 4) | static_cast<uint32_t>(digit);
  }
  if (value.size() == 6) return TextColor::from_rgb(bits);
  return TextColor::from_rgb(bits >> 8, static_cast<uint8_t>(bits & 0xFF));
}

// Digits only; a value past the font size range is clamped rather than rejected, since the
// writer clearly meant "very large".
std::optional<int> parse_size(std::string_view value) {
  if (value.empty()) return std::nullopt;
  int size = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    if (size <= kMaxFontSize) size = size * 10 + (c - '0');
  }
  return clamp_font_size(size);
}

void push_span(std::vector<RichSpan>& out, std::string_view text, std::optional<TextColor> color,
               int size) {
  if (!text.empty()) out.push_back(RichSpan{text, color, size});
}

}  // namespace

std::optional<RichTextParser::Tag> RichTextParser::read_tag(std::string_view text, size_t begin,
                                                            size_t close) {
  const std::string_view body = text.substr(begin + 1, close - begin - 1);
  Tag tag;
  tag.begin = begin;
  tag.end = close + 1;
  if (body == "/color" || body == "/size") {
    tag.closing = true;
    tag.is_size = body == "/size";
    return tag;
  }
  if (body.starts_with("color=")) {
    const auto color = parse_color(body.substr(6));
    if (!color) return std::nullopt;
    tag.color = *color;
    return tag;
  }
  if (body.starts_with("size=")) {
    const auto size = parse_size(body.substr(5));
    if (!size) return std::nullopt;
    tag.is_size = true;
    tag.size = *size;
    return tag;
  }
  return std::nullopt;
}

void RichTextParser::parse(std::string_view text, int base_size, std::vector<RichSpan>& out) {
  out.clear();
  base_size = clamp_font_size(base_size);
  if (text.find('<') == std::string_view::npos) {
    push_span(out, text, std::nullopt, base_size);
    return;
  }

  // A '<' that does not start a known tag is text, and the search for the next tag starts
  // right after it, so "<<color=#ffffff>x</color>" shows "<" and a white "x".
  // The next '>' is remembered so that a text full of stray '<' is still read in linear time.
  m_tags.clear();
  size_t close = 0;
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    if (close <= at) close = text.find('>', at + 1);
    if (close == std::string_view::npos) break;
    if (auto tag = read_tag(text, at, close)) {
      m_tags.push_back(*tag);
      at = tag->end - 1;
    }
  }

  // Pair each closing tag with the innermost open tag if that is of the same kind. A closing
  // tag that matches nothing stays unpaired, and so does every tag still open at the end; both
  // show as text. Pairs found this way nest properly.
  m_open.clear();
  for (size_t i = 0; i < m_tags.size(); ++i) {
    if (!m_tags[i].closing) {
      m_open.push_back(i);
    } else if (!m_open.empty() && m_tags[m_open.back()].is_size == m_tags[i].is_size) {
      m_tags[m_open.back()].paired = true;
      m_tags[i].paired = true;
      m_open.pop_back();
    }
  }

  // Walk the text: paired tags change the look, everything between them is text.
  m_colors.clear();
  m_sizes.clear();
  size_t text_begin = 0;
  for (const Tag& tag : m_tags) {
    if (!tag.paired) continue;
    const std::optional<TextColor> color =
        m_colors.empty() ? std::nullopt : std::optional<TextColor>(m_colors.back());
    const int size = m_sizes.empty() ? base_size : m_sizes.back();
    push_span(out, text.substr(text_begin, tag.begin - text_begin), color, size);
    text_begin = tag.end;
    if (tag.is_size) {
      if (tag.closing)
        m_sizes.pop_back();
      else
        m_sizes.push_back(tag.size);
    } else {
      if (tag.closing)
        m_colors.pop_back();
      else
        m_colors.push_back(tag.color);
    }
  }
  push_span(out, text.substr(text_begin), std::nullopt, base_size);
}

void parse_rich_text(std::string_view text, int base_size, std::vector<RichSpan>& out) {
  RichTextParser parser;
  parser.parse(text, base_size, out);
}

void plain_text_spans(std::string_view text, int base_size, std::vector<RichSpan>& out) {
  out.clear();
  push_span(out, text, std::nullopt, clamp_font_size(base_size));
}

}  // namespace engine
