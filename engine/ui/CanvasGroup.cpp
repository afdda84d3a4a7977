#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/assets/PropertyValues.h"

namespace engine {

void CanvasGroup::set_alpha(float alpha) { m_alpha = alpha >= 0 ? std::min(alpha, 1.0f) : 0.0f; }

bool CanvasGroup::set_property(std::string_view name, std::string_view value) {
  if (name == "alpha") {
    set_alpha(property_float(value));
  } else if (name == "interactable") {
    m_interactable = property_bool(value);
  } else if (name == "blocks_raycasts") {
    m_blocks_raycasts = property_bool(value);
  } else if (name == "ignore_parent_groups") {
    m_ignore_parent_groups = property_bool(value);
  } else {
    return false;
  }
  return true;
}

GroupState apply_groups(const SceneObject& object, GroupState inherited) {
  GroupState state = inherited;
  for (Widget* w : WidgetRange(object)) {
    auto* g = widget_cast<CanvasGroup>(w);
    if (g && g->enabled() && g->ignore_parent_groups()) state = GroupState{};
  }
  for (Widget* w : WidgetRange(object)) {
    auto* g = widget_cast<CanvasGroup>(w);
    if (!g || !g->enabled()) continue;
    state.alpha *= g->alpha();
    state.interactable = state.interactable && g->interactable();
    state.blocks_raycasts = state.blocks_raycasts && g->blocks_raycasts();
  }
  return state;
}

GroupState group_state(const SceneObject& object) {
  // Going up, a group that ignores its parents ends the walk; so does the top.
  GroupState state;
  for (const SceneObject* o = &object; o; o = o->parent_object()) {
    bool stop = false;
    for (Widget* w : WidgetRange(*o)) {
      auto* g = widget_cast<CanvasGroup>(w);
      if (!g || !g->enabled()) continue;
      state.alpha *= g->alpha();
      state.interactable = state.interactable && g->interactable();
      state.blocks_raycasts = state.blocks_raycasts && g->blocks_raycasts();
      stop = stop || g->ignore_parent_groups();
    }
    if (stop) break;
  }
  return state;
}

}  // namespace engine
