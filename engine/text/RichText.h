// Rich-text markup of labels: <color=#rrggbb>…</color> (also #rrggbbaa) and <size=N>…</size>,
// nested to any depth; the innermost open tag wins. Markup comes from tables and format
// strings, so anything that is not a well-formed, properly closed tag is shown as the text it
// is: an unknown tag, a bad colour, a closing tag that matches nothing, a tag never closed.
// Parsing never fails; a RichTextParser kept by its caller reuses its scratch space, so parsing
// allocates nothing once its vectors have grown.
//
//   std::vector<RichSpan> spans;
//   parser.parse("<color=#ff0000>3级</color>药草", 30, spans);
//   // spans: {"3级", #ff0000, 30}, {"药草", none, 30}
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/text/TextColor.h"

namespace engine {

// A stretch of text with one look. `text` views into the parsed string; line breaks ("\n")
// stay inside the text for the layout to honour.
struct RichSpan {
  std::string_view text;
  std::optional<TextColor> color;  // none: the widget's own colour
  int size = 0;                    // pixel size, clamped into the font size range

  friend bool operator==(const RichSpan&, const RichSpan&) = default;
};

class RichTextParser {
 public:
  // Replaces the contents of `out` with the spans of `text`. Empty spans are left out; adjacent
  // text with the same look may still come as separate spans.
  void parse(std::string_view text, int base_size, std::vector<RichSpan>& out);

 private:
  struct Tag {
    size_t begin = 0;  // offset of '<'
    size_t end = 0;    // offset after '>'
    bool is_size = false;
    bool closing = false;
    bool paired = false;
    TextColor color;
    int size = 0;
  };
  // The tag between text[begin] == '<' and text[close] == '>', if it is one we know.
  static std::optional<Tag> read_tag(std::string_view text, size_t begin, size_t close);

  std::vector<Tag> m_tags;
  std::vector<size_t> m_open;
  std::vector<TextColor> m_colors;
  std::vector<int> m_sizes;
};

// One-off parse with a temporary parser.
void parse_rich_text(std::string_view text, int base_size, std::vector<RichSpan>& out);

// The whole text as one span, for labels with markup switched off.
void plain_text_spans(std::string_view text, int base_size, std::vector<RichSpan>& out);

}  // namespace engine
