/*
 * Parses the properties that graphics share; false tells the derived class to try the name as its
 * own.
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/PropertyValues.h"

namespace engine {

bool Graphic::set_graphic_property(std::string_view name, std::string_view value) {
  if (name == "color") {
    m_color = property_color(value);
    return true;
  }
  if (name == "raycast_target") {
    m_raycast_target = property_bool(value);
    return true;
  }
  return false;
}

}  // namespace engine
