// Just enough JSON to read the widget tree the driver writes: objects, arrays, strings (with
// \uXXXX escapes for the basic plane), numbers, true, false and null. A malformed text throws.
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace mini_json {

// A recursive-descent reader that turns JSON text into a tree of Value nodes. The free parse
// function runs a Parser over the text; value() looks at the next character and calls itself for
// nested items, while the helpers all advance one shared position. Callers then walk the tree
// through typed accessors, which throw when a node holds another kind.
struct Value;
using Object = std::map<std::string, Value>;
using Array = std::vector<Value>;

struct Value {
  // Arrays and objects sit behind shared_ptr because Value is still incomplete here; copying a
  // Value therefore shares its children instead of cloning them.
  std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<Array>, std::shared_ptr<Object>> v;

  const Object& object() const { return *std::get<std::shared_ptr<Object>>(v); }
  const Array& array() const { return *std::get<std::shared_ptr<Array>>(v); }
  const std::string& string() const { return std::get<std::string>(v); }
  double number() const { return std::get<double>(v); }
  bool boolean() const { return std::get<bool>(v); }
  // Throws std::out_of_range for a missing key, so ask has() first when a key is optional.
  const Value& operator[](const std::string& key) const { return object().at(key); }
  bool has(const std::string& key) const { return object().count(key) != 0; }
};

class Parser {
 public:
  explicit Parser(std::string_view text) : m_s(text) {}

  Value parse() {
    Value v = value();
    space();
    // Without this check, text such as "1 2" would pass as 1.
    if (m_i != m_s.size()) fail("trailing characters");
    return v;
  }

 private:
  [[noreturn]] void fail(const char* why) { throw std::runtime_error(std::string(why) + " at " + std::to_string(m_i)); }
  void space() {
    while (m_i < m_s.size() && (m_s[m_i] == ' ' || m_s[m_i] == '\n' || m_s[m_i] == '\r' || m_s[m_i] == '\t')) ++m_i;
  }
  // Consumes c only on a match, but the whitespace before it is skipped either way.
  bool eat(char c) {
    space();
    if (m_i < m_s.size() && m_s[m_i] == c) {
      ++m_i;
      return true;
    }
    return false;
  }
  void expect(char c) {
    if (!eat(c)) fail("unexpected character");
  }
  bool word(std::string_view w) {
    // substr shortens near the end of the text, so a cut-off word compares unequal instead of
    // reading past it.
    if (m_s.substr(m_i, w.size()) != w) return false;
    m_i += w.size();
    return true;
  }

  Value value() {
    space();
    if (m_i >= m_s.size()) fail("unexpected end");
    char c = m_s[m_i];
    if (c == '{') {
      ++m_i;
      auto o = std::make_shared<Object>();
      // The empty object is settled first; after a comma a key is required, so {"a":1,} throws. A
      // repeated key keeps its last value.
      if (!eat('}')) {
        do {
          space();
          std::string key = string();
          expect(':');
          (*o)[key] = value();
        } while (eat(','));
        expect('}');
      }
      return {o};
    }
    if (c == '[') {
      ++m_i;
      auto a = std::make_shared<Array>();
      if (!eat(']')) {
        do a->push_back(value());
        while (eat(','));
        expect(']');
      }
      return {a};
    }
    if (c == '"') return {string()};
    if (word("true")) return {true};
    if (word("false")) return {false};
    if (word("null")) return {nullptr};
    const char* begin = m_s.data() + m_i;
    char* end = nullptr;
    double d = std::strtod(begin, &end);
    if (end == begin) fail("not a value");
    m_i += static_cast<size_t>(end - begin);
    return {d};
  }

  // Must start on the opening quote: it skips no whitespace, hence the space() before each key.
  std::string string() {
    if (m_i >= m_s.size() || m_s[m_i] != '"') fail("expected a string");
    ++m_i;
    std::string out;
    while (m_i < m_s.size() && m_s[m_i] != '"') {
      char c = m_s[m_i++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (m_i >= m_s.size()) fail("bad escape");
      char e = m_s[m_i++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          if (m_i + 4 > m_s.size()) fail("bad escape");
          unsigned cp = static_cast<unsigned>(std::stoul(std::string(m_s.substr(m_i, 4)), nullptr, 16));
          m_i += 4;
          if (cp < 0x80) {
            out += static_cast<char>(cp);
          } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
          } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
          }
          break;
        }
        default: out += e;
      }
    }
    if (m_i >= m_s.size()) fail("unclosed string");
    ++m_i;
    return out;
  }

  std::string_view m_s;
  size_t m_i = 0;
};

// The tree copies its strings, so it may outlive text.
inline Value parse(std::string_view text) { return Parser(text).parse(); }

}  // namespace mini_json
