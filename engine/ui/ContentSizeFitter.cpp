/*
 * Copies the minimum or preferred size that the layout context reports for the object onto its
 * rectangle, one axis at a time; an unconstrained axis is left alone.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/Placement.h"
#include "engine/ui/WidgetProperties.h"

namespace engine {

void ContentSizeFitter::apply(int axis, LayoutContext& context) {
  if (m_fit[axis] == FitMode::Unconstrained) return;
  const LayoutSizes s = context.sizes_of(object(), axis);
  set_size_with_current_anchors(object(), axis, m_fit[axis] == FitMode::MinSize ? s.min : s.preferred);
}

bool ContentSizeFitter::set_property(std::string_view name, std::string_view value) {
  const int axis = name == "horizontal" ? 0 : name == "vertical" ? 1 : -1;
  // An unknown name is turned down before its value is parsed.
  if (axis < 0) return false;
  m_fit[axis] = property_choice<FitMode>(
      value, {{"unconstrained", FitMode::Unconstrained}, {"min", FitMode::MinSize}, {"preferred", FitMode::PreferredSize}});
  return true;
}

}  // namespace engine
