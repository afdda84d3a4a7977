/*
 * Combines what the widgets of one object ask for into one set of sizes, and lists the children a
 * layout group should place. Both skip what is switched off: disabled widgets, and children that
 * are inactive or ignore layout.
 */
#include "engine/ui/LayoutContext.h"

#include <algorithm>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

void take_larger(float& into, float value) {
  if (value >= 0) into = std::max(into, value);
}

}  // namespace

LayoutSizes LayoutContext::sizes_of(const SceneObject& object, int axis) {
  LayoutSizes combined;  // all unset
  LayoutSizes overrides;
  for (Widget* w : WidgetRange(object)) {
    if (!w->enabled() || !w->has_role(kRoleLayoutSource)) continue;
    LayoutSizes s;
    if (!w->layout_sizes(axis, *this, s)) continue;
    // Layout elements are gathered apart so that their set values replace the others, even with
    // smaller ones: a text preferring 80 and an element preferring 50 give 50.
    LayoutSizes& into = w->has_role(kRoleLayoutElement) ? overrides : combined;
    take_larger(into.min, s.min);
    take_larger(into.preferred, s.preferred);
    take_larger(into.flexible, s.flexible);
  }
  if (overrides.min >= 0) combined.min = overrides.min;
  if (overrides.preferred >= 0) combined.preferred = overrides.preferred;
  if (overrides.flexible >= 0) combined.flexible = overrides.flexible;
  LayoutSizes out{std::max(combined.min, 0.0f), std::max(combined.preferred, 0.0f),
                  std::max(combined.flexible, 0.0f)};
  // A minimum above the preferred size wins: min 100 and preferred 50 give preferred 100.
  out.preferred = std::max(out.preferred, out.min);
  return out;
}

bool LayoutContext::ignores_layout(const SceneObject& object) {
  for (Widget* w : WidgetRange(object))
    if (auto* e = widget_cast<LayoutElement>(w); e && e->enabled() && e->ignore_layout()) return true;
  return false;
}

const std::vector<SceneObject*>& LayoutContext::layout_children(const SceneObject& parent) {
  // The same vector serves every caller, so a nested call would change the list a group is still
  // walking through.
  m_children.clear();
  for (size_t i = 0; i < parent.child_count(); ++i) {
    SceneObject* c = parent.child(i);
    if (c && c->active_self() && !ignores_layout(*c)) m_children.push_back(c);
  }
  return m_children;
}

}  // namespace engine

