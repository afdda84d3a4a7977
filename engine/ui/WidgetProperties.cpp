/*
 * Parses alignment names and padding lists from template strings, throwing base::DataError for
 * text that fits no accepted form.
 */
#include "engine/ui/WidgetProperties.h"

#include <vector>

#include "base/Text.h"

namespace engine {

Alignment property_alignment(std::string_view value) {
  // Names must match exactly, including case; anything else throws with the list of accepted
  // names.
  return property_choice<Alignment>(value, {{"top_left", Alignment::TopLeft},
                                            {"top", Alignment::Top},
                                            {"top_right", Alignment::TopRight},
                                            {"left", Alignment::Left},
                                            {"center", Alignment::Center},
                                            {"right", Alignment::Right},
                                            {"bottom_left", Alignment::BottomLeft},
                                            {"bottom", Alignment::Bottom},
                                            {"bottom_right", Alignment::BottomRight}});
}

Padding property_padding(std::string_view value) {
  const std::vector<std::string> parts = base::split(value, ',');
  std::vector<float> n;
  // Every part is read before the count is checked, so a malformed number is reported by
  // property_float() first.
  for (const std::string& part : parts) n.push_back(property_float(part));
  if (n.size() == 1) return {n[0], n[0], n[0], n[0]};
  // The order is left, right, top, bottom, so "8,4" becomes 8, 8, 4, 4. Three values match no form
  // and reach the throw.
  if (n.size() == 2) return {n[0], n[0], n[1], n[1]};
  if (n.size() == 4) return {n[0], n[1], n[2], n[3]};
  throw base::DataError("expected a padding \"all\", \"x,y\" or \"left,right,top,bottom\", found \"" +
                        std::string(value) + "\"");
}

}  // namespace engine
