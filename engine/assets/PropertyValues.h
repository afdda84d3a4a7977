// Parsing the values of template properties, shared by every component's set_property so that
// "48", "0.5,1", "#ffd700" and "true" mean the same thing on every widget. Each function throws
// base::DataError with a message that says what was expected and what was found; the template
// instantiation adds the asset path and the line.
//
//   bool MyWidget::set_property(std::string_view name, std::string_view value) {
//     if (name == "size") { m_size = engine::property_int(value); return true; }
//     if (name == "color") { m_color = engine::property_color(value); return true; }
//     return false;
//   }
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Geometry.h"

namespace engine {

int32_t property_int(std::string_view value);
float property_float(std::string_view value);
bool property_bool(std::string_view value);  // true/false in any letter case
Vec2 property_vec2(std::string_view value);  // "x,y"
Vec3 property_vec3(std::string_view value);  // "x,y,z", or "x,y" with z = 1
// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa" (hexadecimal; a single digit stands for itself
// doubled; alpha is opaque when not given).
Color property_color(std::string_view value);

}  // namespace engine
