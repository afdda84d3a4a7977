/*
 * Turns template text into a tree of objects, line by line, and stops at the first line it cannot
 * accept. parse_template measures a line's indentation, has LineReader cut the rest into tokens,
 * and lets the first token choose between a new object, a rect, an active flag and a component. A
 * stack of open objects turns indentation into parentage. Helpers report trouble by throwing
 * LineError, which parse_template catches around each line and returns as a failed result. Rect
 * values and active flags are converted here, while component properties stay text.
 */
#include "engine/assets/TemplateParser.h"

#include <optional>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/Format.h"
#include "base/Text.h"
#include "engine/assets/PropertyValues.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

struct Token {
  std::string key;
  std::string value;
  // Tells "name=" from a plain "name": value is empty in both.
  bool has_value = false;
};

// A failure inside one line; the parser adds the path and the line number.
struct LineError {
  std::string message;
};

// Works byte by byte, which suits valid UTF-8 because no byte of a multi-byte character equals an
// ASCII quote, gap, '=' or backslash. m_at only moves forward, so a reader serves for one pass.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : m_text(text) {}

  std::vector<Token> tokens() {
    std::vector<Token> out;
    skip_spaces();
    // token() consumes at least one character or throws, so this loop ends.
    while (m_at < m_text.size()) {
      out.push_back(token());
      // Only a closing quote can leave a token short of a gap, since bare words and values run on
      // until one. So "a"b fails here, and so does "a"=1: a property name cannot be quoted.
      if (m_at < m_text.size() && !is_gap(m_text[m_at]))
        throw LineError{base::format("unexpected '{0}' after \"{1}\"", m_text[m_at], out.back().key)};
      skip_spaces();
    }
    return out;
  }

 private:
  static bool is_gap(char c) { return c == ' ' || c == '\t'; }
  void skip_spaces() {
    while (m_at < m_text.size() && is_gap(m_text[m_at])) ++m_at;
  }

  Token token() {
    Token t;
    if (m_text[m_at] == '"') {
      t.key = quoted();
      return t;
    }
    // A backslash in a bare word is kept as it stands; escapes are read only in values and inside
    // quotes.
    while (m_at < m_text.size() && !is_gap(m_text[m_at]) && m_text[m_at] != '=') {
      if (m_text[m_at] == '"') throw LineError{"a quote inside a word; quote the whole value"};
      t.key += m_text[m_at++];
    }
    if (m_at < m_text.size() && m_text[m_at] == '=') {
      if (t.key.empty()) throw LineError{"'=' without a property name before it"};
      ++m_at;
      t.has_value = true;
      if (m_at < m_text.size() && m_text[m_at] == '"') {
        t.value = quoted();
      } else {
        while (m_at < m_text.size() && !is_gap(m_text[m_at])) {
          if (m_text[m_at] == '"') throw LineError{"a quote inside a value; quote the whole value"};
          if (m_text[m_at] == '\\')
            escape(t.value);
          else
            t.value += m_text[m_at++];
        }
      }
    }
    return t;
  }

  // Expects m_at on the opening quote and leaves it just past the closing one. Gaps and '=' inside
  // are ordinary characters, and "" gives an empty string.
  std::string quoted() {
    ++m_at;  // the opening quote
    std::string out;
    for (;;) {
      if (m_at >= m_text.size()) throw LineError{"a quoted value is not closed on its line"};
      char c = m_text[m_at];
      if (c == '"') {
        ++m_at;
        return out;
      }
      if (c == '\\')
        escape(out);
      else {
        out += c;
        ++m_at;
      }
    }
  }

  void escape(std::string& out) {
    ++m_at;  // the backslash
    if (m_at >= m_text.size()) throw LineError{"a backslash at the end of the line"};
    char c = m_text[m_at++];
    switch (c) {
      case 'n': out += '\n'; return;
      case 't': out += '\t'; return;
      case '\\': out += '\\'; return;
      case '"': out += '"'; return;
      case 'u': {
        // m_at is already past the 'u'. The fixed step of 4 below counts on success meaning that
        // four hex digits were read.
        const base::Result<char32_t> code_point = decode_unicode_escape(m_text.substr(m_at));
        if (!code_point) throw LineError{code_point.error()};
        m_at += 4;
        append_utf8(out, code_point.value());
        return;
      }
      default:
        throw LineError{base::format("unknown escape \\{0} (known: \\n \\t \\\\ \\\" \\uXXXX)", c)};
    }
  }

  // A view, so the line's text must outlive the reader; the tokens hold their own copies.
  std::string_view m_text;
  size_t m_at = 0;
};

// Starts at token 1, as token 0 is the word rect, and applies the rest left to right, so order
// matters: the offset setters work from the pivot, position and size set so far. After stretch
// with pivot 0.5, an offset_min x of 10 gives size_delta.x -10 and anchored_position.x 5, which
// keeps the right offset at 0. Setting the pivot to 0 afterwards would shift the left offset to 5,
// and a later stretch would reset both offsets to 0.
void apply_rect(LayoutRect& rect, const std::vector<Token>& tokens) {
  for (size_t i = 1; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    const std::string& key = t.key;
    if (!t.has_value) {
      if (key == "stretch") {
        rect.anchor_min = {0, 0};
        rect.anchor_max = {1, 1};
        rect.anchored_position = {0, 0};
        rect.size_delta = {0, 0};
      } else if (key == "stretch_x") {
        rect.anchor_min.x = 0;
        rect.anchor_max.x = 1;
        rect.anchored_position.x = 0;
        rect.size_delta.x = 0;
      } else if (key == "stretch_y") {
        rect.anchor_min.y = 0;
        rect.anchor_max.y = 1;
        rect.anchored_position.y = 0;
        rect.size_delta.y = 0;
      } else {
        throw LineError{base::format("unknown rect word \"{0}\" (known: stretch, stretch_x, stretch_y)", key)};
      }
      continue;
    }
    // The catch adds the property's name to conversion errors. LineError does not derive from
    // base::DataError, so the unknown-property error passes through unchanged.
    try {
      if (key == "anchor_min") rect.anchor_min = property_vec2(t.value);
      else if (key == "anchor_max") rect.anchor_max = property_vec2(t.value);
      else if (key == "anchor") rect.anchor_min = rect.anchor_max = property_vec2(t.value);
      else if (key == "pivot") rect.pivot = property_vec2(t.value);
      else if (key == "pos") rect.anchored_position = property_vec2(t.value);
      else if (key == "size") rect.size_delta = property_vec2(t.value);
      else if (key == "scale") rect.scale = property_vec3(t.value);
      else if (key == "rotation") rect.rotation = property_float(t.value);
      else if (key == "offset_min") rect.set_offset_min(property_vec2(t.value));
      else if (key == "offset_max") rect.set_offset_max(property_vec2(t.value));
      else
        throw LineError{base::format(
            "unknown rect property \"{0}\" (known: anchor_min, anchor_max, anchor, pivot, pos, size, "
            "scale, rotation, offset_min, offset_max)",
            key)};
    } catch (const base::DataError& e) {
      throw LineError{base::format("rect {0}: {1}", key, e.what())};
    }
  }
}

bool parse_active(const Token& t) {
  std::optional<bool> b = base::parse_bool(t.value);
  if (!b) throw LineError{base::format("active must be true or false, found \"{0}\"", t.value)};
  return *b;
}

std::string known_kinds(const ComponentRegistry& kinds) {
  std::string out;
  for (const std::string& k : kinds.kinds()) out += (out.empty() ? "" : ", ") + k;
  return out;
}

}  // namespace

base::Result<Template> parse_template(std::string_view text, std::string_view path,
                                      const ComponentRegistry* kinds) {
  Template result;
  result.path = std::string(path);
  // Skips a UTF-8 byte order mark, which would otherwise become part of the first line's first
  // word and keep "object" from matching.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  struct Open {
    int indent;
    TemplateObject* object;
  };
  // The chain from the root to the innermost open object, with strictly rising indents. A line
  // first closes each object indented as much as itself or more: with 0, 2 and 4 open, a line at 2
  // closes 4 and 2 and belongs to the object at 0.
  std::vector<Open> open;
  bool have_root = false;
  base::Lines lines(text);
  for (std::string_view line; lines.next(line);) {
    const int line_number = lines.number();
    try {
      if (!base::is_valid_utf8(line)) throw LineError{"the line is not valid UTF-8"};
      int indent = 0;
      while (static_cast<size_t>(indent) < line.size() && (line[indent] == ' ' || line[indent] == '\t')) {
        // Checked before the blank-line test, so a tab leading an otherwise blank line is refused
        // too. Tabs between words are fine.
        if (line[indent] == '\t') throw LineError{"a tab in the indentation; indent with spaces"};
        ++indent;
      }
      std::string_view body = line.substr(indent);
      // The empty test must come first, as front() needs a character. Skipped lines never reach
      // the stack, so their indentation closes nothing. A '#' further along a line is ordinary
      // text.
      if (base::trim(body).empty() || body.front() == '#') continue;

      std::vector<Token> tokens = LineReader(body).tokens();
      // The body holds something other than blanks, so there is at least one token.
      const Token& first = tokens.front();
      while (!open.empty() && open.back().indent >= indent) open.pop_back();

      if (first.key == "object" && !first.has_value) {
        if (tokens.size() < 2 || tokens[1].has_value || tokens[1].key.empty())
          throw LineError{"\"object\" needs a name (quote it if it holds spaces or '=')"};
        TemplateObject* object;
        if (open.empty()) {
          if (have_root) throw LineError{"a second top-level object; a template has one root"};
          // With the root at indent 0, every later indented line falls inside it, and only another
          // line at indent 0 can empty the stack.
          if (indent != 0) throw LineError{"the root object must not be indented"};
          have_root = true;
          object = &result.root;
        } else {
          // The root is level 1, so with 64 objects open a 65th level is refused.
          if (static_cast<int>(open.size()) >= kMaxTemplateDepth)
            throw LineError{base::format("objects nest deeper than {0} levels", kMaxTemplateDepth)};
          // Growing children may move the earlier siblings in memory. No pointer to them is left
          // in open, because the loop above has already closed them.
          object = &open.back().object->children.emplace_back();
        }
        object->name = tokens[1].key;
        object->line = line_number;
        for (size_t i = 2; i < tokens.size(); ++i) {
          if (tokens[i].key != "active" || !tokens[i].has_value)
            throw LineError{base::format("unexpected \"{0}\" after the object's name", tokens[i].key)};
          object->active = parse_active(tokens[i]);
        }
        open.push_back({indent, object});
        continue;
      }

      if (open.empty())
        throw LineError{have_root ? "a line outside the root object; indent it under an object"
                                  : "the template must begin with \"object NAME\""};
      TemplateObject& owner = *open.back().object;
      if (first.key == "rect" && !first.has_value) {
        apply_rect(owner.rect, tokens);
      } else if (first.key == "active" && first.has_value) {
        if (tokens.size() > 1) throw LineError{"\"active=…\" stands alone on its line"};
        owner.active = parse_active(first);
      } else if (first.has_value) {
        throw LineError{base::format("expected a component kind, found \"{0}={1}\"", first.key, first.value)};
      } else {
        if (kinds && !kinds->has(first.key))
          throw LineError{base::format("unknown component kind \"{0}\" (known: {1})", first.key, known_kinds(*kinds))};
        // Components are not put on the stack, so a deeper line after one still belongs to the
        // same object. If a property below fails, the whole result is dropped, half-filled
        // component included.
        TemplateComponent& component = owner.components.emplace_back();
        component.kind = first.key;
        component.line = line_number;
        for (size_t i = 1; i < tokens.size(); ++i) {
          if (!tokens[i].has_value)
            throw LineError{base::format("\"{0}\" needs a value: {0}=…", tokens[i].key)};
          component.properties.push_back({tokens[i].key, tokens[i].value, line_number});
        }
      }
    } catch (const LineError& e) {
      return base::fail(base::format("{0}:{1}: {2}", path, line_number, e.message));
    }
  }
  if (!have_root) return base::fail(base::format("{0}: the template holds no object", path));
  return result;
}

}  // namespace engine
