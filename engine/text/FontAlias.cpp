/*
 * Drops at most one font extension from the requested name, then walks a small table for a match
 * that ignores ASCII case; a miss stays visible to one caller and becomes the CJK family for the
 * other.
 */
#include "engine/text/FontAlias.h"

#include <array>

namespace engine {

namespace {

struct Alias {
  std::string_view name;  // lower case, no extension
  FontFamily family;
};

constexpr std::array kAliases{
    Alias{"", FontFamily::CjkSans},
    Alias{"arial", FontFamily::CjkSans},
    Alias{"sans", FontFamily::CjkSans},
    Alias{"sans-serif", FontFamily::CjkSans},
    Alias{"noto sans cjk sc", FontFamily::CjkSans},
    Alias{"notosanscjk-regular", FontFamily::CjkSans},
    Alias{"notosanscjk-bold", FontFamily::CjkSans},
    Alias{"notosanscjksc-regular", FontFamily::CjkSans},
};

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool ends_with_extension(std::string_view name, std::string_view extension) {
  // A shorter name would wrap the unsigned subtraction below, and substr would throw.
  if (name.size() < extension.size()) return false;
  const std::string_view tail = name.substr(name.size() - extension.size());
  for (size_t i = 0; i < tail.size(); ++i)
    if (lower(tail[i]) != extension[i]) return false;
  return true;
}

// Only `name` is lowered, so a capital in `lower_name` could never match.
bool equals_lower(std::string_view name, std::string_view lower_name) {
  if (name.size() != lower_name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (lower(name[i]) != lower_name[i]) return false;
  return true;
}

}  // namespace

std::optional<FontFamily> find_font_alias(std::string_view requested_name) {
  std::string_view name = requested_name;
  for (std::string_view extension : {".ttf", ".otf", ".ttc"}) {
    if (ends_with_extension(name, extension)) {
      name.remove_suffix(extension.size());
      // One extension at most: "arial.otf.ttf" becomes "arial.otf" and stays unknown, where a
      // further pass would have cut it to "arial".
      break;
    }
  }
  for (const Alias& alias : kAliases)
    if (equals_lower(name, alias.name)) return alias.family;
  return std::nullopt;
}

FontFamily font_family_for(std::string_view requested_name) {
  return find_font_alias(requested_name).value_or(FontFamily::CjkSans);
}

}  // namespace engine
