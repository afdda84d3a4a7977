/*
 * Combines canvas groups in two directions: apply_groups takes one step down from a parent's
 * state, while group_state climbs from a single object. Both multiply alphas, require every flag
 * to agree and skip disabled groups, so a change to the rules in one has to be made in the other.
 * Preparing is applied last in both, so no group can undo it.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/assets/PropertyValues.h"
#include "engine/ui/Preparing.h"

namespace engine {

// Not-a-number fails the comparison and becomes 0.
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
  bool has_mask = false;
  return apply_groups(object, inherited, has_mask);
}

GroupState apply_groups(const SceneObject& object, GroupState inherited, bool& has_mask) {
  // One pass over the widgets: the object's own groups combined, then put on top of what is
  // inherited unless one of them ignores its parents.
  GroupState own;
  bool ignore_parents = false;
  has_mask = false;
  // Taken from the parent apart from the groups, so a group that ignores its parents still cannot
  // escape it.
  bool preparing = inherited.preparing;
  for (Widget* w : WidgetRange(object)) {
    if (w->has_role(kRoleMask) && w->enabled()) has_mask = true;
    if (w->has_role(kRolePreparing) && w->enabled()) preparing = true;
    auto* g = widget_cast<CanvasGroup>(w);
    if (!g || !g->enabled()) continue;
    own.alpha *= g->alpha();
    own.interactable = own.interactable && g->interactable();
    own.blocks_raycasts = own.blocks_raycasts && g->blocks_raycasts();
    ignore_parents = ignore_parents || g->ignore_parent_groups();
  }
  // One ignoring group drops the inherited state for the whole object, but the object's own groups
  // still combine. Two groups of alpha 0.5 under an inherited 0.4 give 0.1, or 0.25 when either
  // ignores its parents.
  GroupState combined = ignore_parents ? own
                                       : GroupState{inherited.alpha * own.alpha, inherited.interactable && own.interactable,
                                                    inherited.blocks_raycasts && own.blocks_raycasts};
  if (preparing) {
    combined.preparing = true;
    combined.interactable = false;
    combined.blocks_raycasts = false;
  }
  return combined;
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
    // Tested only after all widgets of this object, so groups beside the ignoring one still count.
    if (stop) break;
  }
  // Asked separately, because the walk above may have stopped before reaching an ancestor that
  // matters here.
  if (is_preparing(object)) {
    state.preparing = true;
    state.interactable = false;
    state.blocks_raycasts = false;
  }
  return state;
}

}  // namespace engine
