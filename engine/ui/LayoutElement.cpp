/*
 * Reads a layout element's properties from text, one size per name, or the switch that takes the
 * object out of layout.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/assets/PropertyValues.h"

namespace engine {

bool LayoutElement::set_property(std::string_view name, std::string_view value) {
  if (name == "ignore_layout") {
    m_ignore_layout = property_bool(value);
    return true;
  }
  static constexpr std::string_view kNames[2][3] = {{"min_width", "preferred_width", "flexible_width"},
                                                    {"min_height", "preferred_height", "flexible_height"}};
  for (int axis = 0; axis < 2; ++axis) {
    // Same order as the columns of kNames, since one index picks both. A negative value makes the
    // size unset again.
    float* fields[3] = {&m_sizes[axis].min, &m_sizes[axis].preferred, &m_sizes[axis].flexible};
    for (int i = 0; i < 3; ++i)
      if (name == kNames[axis][i]) {
        *fields[i] = property_float(value);
        return true;
      }
  }
  return false;
}

}  // namespace engine
