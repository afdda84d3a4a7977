/*
 * Flattens the active object tree into lists with an explicit stack, then sizes and places from
 * those lists alone. Both entry points clear the lists, seed the stack and call collect before
 * solve; they differ in their roots and in the interactable state these start with. The lists hold
 * raw pointers, meant only for the solve that directly follows the collect.
 */
#include "engine/ui/LayoutPass.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"

namespace engine {

void LayoutPass::run(World& world) {
  m_entries.clear();
  m_scroll_views.clear();
  m_stack.clear();
  const auto& persistent = world.persistent_objects();
  // Pushed in reverse because the last one in is visited first: with persistent P1, P2 and scene
  // S1, S2 the visits go S1, S2, P1, P2.
  for (auto it = persistent.rbegin(); it != persistent.rend(); ++it) m_stack.push_back({*it, true});
  const auto& scene = world.scene_objects();
  for (auto it = scene.rbegin(); it != scene.rend(); ++it) m_stack.push_back({*it, true});
  collect(world);
  solve();
}

void LayoutPass::run(SceneObject& root) {
  m_entries.clear();
  m_scroll_views.clear();
  m_stack.clear();
  if (!root.active_in_hierarchy()) return;
  const SceneObject* parent = root.parent_object();
  // Starts from what the groups above allow, so a subtree under a disabled group keeps its
  // disabled look when laid out alone.
  m_stack.push_back({root.ref(), parent ? group_state(*parent).interactable : true});
  collect(root.world());
  solve();
}

void LayoutPass::collect(const World& world) {
  // Depth first, parents before children, so that m_entries read backwards is children first.
  while (!m_stack.empty()) {
    const Pending next = m_stack.back();
    m_stack.pop_back();
    SceneObject* object = world.get(next.ref);
    if (!object || !object->active_self()) continue;

    bool interactable = next.interactable;
    LayoutGroup* group = nullptr;
    ContentSizeFitter* fitter = nullptr;
    bool has_selectable = false;
    for (Widget* w : WidgetRange(*object)) {
      // Asked before the enabled check, so a disabled selectable still gets its look refreshed.
      has_selectable = has_selectable || w->has_role(kRoleSelectable);
      if (!w->enabled()) continue;
      if (auto* g = widget_cast<CanvasGroup>(w)) {
        // A group that ignores its parents starts afresh: with false from above it yields true if
        // it is itself interactable, where an ordinary group stays false.
        interactable = (g->ignore_parent_groups() || interactable) && g->interactable();
      } else if (auto* lg = widget_cast<LayoutGroup>(w)) {
        if (!group) group = lg;
      } else if (auto* f = widget_cast<ContentSizeFitter>(w)) {
        if (!fitter) fitter = f;
      } else if (auto* s = widget_cast<ScrollView>(w)) {
        m_scroll_views.push_back(s);
      }
    }
    if (group || fitter) m_entries.push_back({object, group, fitter});
    // Selectables once the groups of their own object are known.
    if (has_selectable)
      for (Widget* w : WidgetRange(*object))
        if (auto* s = widget_cast<Selectable>(w)) s->refresh_look(interactable);

    const auto& children = object->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) m_stack.push_back({*it, interactable});
  }
}

void LayoutPass::solve() {
  for (int axis = 0; axis < 2; ++axis) {
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
      // Group first: the fitter on the same object applies what was just computed.
      if (it->group) it->group->compute_sizes(axis, m_context);
      if (it->fitter) it->fitter->apply(axis, m_context);
    }
    for (const Entry& e : m_entries)
      if (e.group) e.group->arrange(axis, m_context);
  }
  for (ScrollView* s : m_scroll_views) s->clamp_content();
}

}  // namespace engine
