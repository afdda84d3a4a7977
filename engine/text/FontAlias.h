// Maps the font names that templates and game code ask for ("Arial.ttf", the engine's built-in
// font) onto the families we ship. The game is Chinese, so every name lands on the CJK sans
// family: a Latin-only face would draw boxes. Unknown names land there too; find_font_alias
// tells the caller whether the name was known, if it wants to log the surprise.
//
//   FontFamily family = font_family_for("Arial.ttf");   // FontFamily::CjkSans
#pragma once

#include <optional>
#include <string_view>

#include "engine/text/FontKey.h"

namespace engine {

// The family for a requested font name; names are compared case-insensitively, with or
// without a ".ttf"/".otf"/".ttc" extension. Empty names mean the default family.
std::optional<FontFamily> find_font_alias(std::string_view requested_name);

// As find_font_alias, but an unknown name gives the default family.
FontFamily font_family_for(std::string_view requested_name);

}  // namespace engine
