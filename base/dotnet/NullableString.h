// A string field as the save format knows it: text, or null. The game's records keep names and
// labels that may be missing (a player's unit has no name), and the file tells null apart from
// the empty string, so a plain std::string cannot hold them. Read as text, null is "" — the way
// the game prints a missing name — while `is_null()` still tells the two apart.
//
//   base::NullableString name;            // null
//   name = "青云山";                       // text
//   if (name == "青云山") log(name.str());
//   std::string line = base::format("{0}级", name);   // null prints as ""
#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace base {

class NullableString {
 public:
  NullableString() = default;
  NullableString(std::nullptr_t) {}
  NullableString(const char* text) : m_null(text == nullptr) {
    if (text) m_text = text;
  }
  NullableString(std::string text) : m_text(std::move(text)), m_null(false) {}
  NullableString(std::string_view text) : m_text(text), m_null(false) {}

  bool is_null() const { return m_null; }
  // The text; "" when null.
  const std::string& str() const { return m_text; }
  std::string_view view() const { return m_text; }
  const char* c_str() const { return m_text.c_str(); }
  operator const std::string&() const { return m_text; }
  size_t size() const { return m_text.size(); }
  // True for null and for "".
  bool empty() const { return m_text.empty(); }

  void assign(const char* data, size_t length) {
    m_text.assign(data, length);
    m_null = false;
  }
  void reset() {
    m_text.clear();
    m_null = true;
  }

  // Null equals only null; text never equals null.
  bool operator==(const NullableString& other) const {
    return m_null == other.m_null && m_text == other.m_text;
  }
  bool operator==(std::string_view text) const { return !m_null && m_text == text; }
  bool operator==(const std::string& text) const { return !m_null && m_text == text; }
  bool operator==(const char* text) const {
    return text ? (!m_null && m_text == text) : m_null;
  }
  bool operator==(std::nullptr_t) const { return m_null; }

 private:
  std::string m_text;
  bool m_null = true;
};

}  // namespace base

template <>
struct fmt::formatter<base::NullableString> : fmt::formatter<std::string_view> {
  template <class Context>
  auto format(const base::NullableString& value, Context& context) const {
    return fmt::formatter<std::string_view>::format(value.view(), context);
  }
};
