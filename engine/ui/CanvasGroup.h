// A canvas group fades and switches off a whole subtree at once: its alpha multiplies into
// every graphic below it, `interactable` false makes every selectable below it inert (they
// draw disabled), and `blocks_raycasts` false lets presses fall through all its graphics to
// whatever lies behind. Nested groups combine unless one ignores its parent groups.
//
//   group->set_alpha(0); group->set_interactable(false); group->set_blocks_raycasts(false);
#pragma once

#include "engine/ui/Widget.h"

namespace engine {

class CanvasGroup final : public Widget {
 public:
  static constexpr uint32_t kRole = kRoleCanvasGroup;
  using RoleClass = CanvasGroup;

  CanvasGroup() : Widget(kRoleCanvasGroup) {}
  std::string_view kind() const override { return "CanvasGroup"; }
  // alpha, interactable, blocks_raycasts, ignore_parent_groups.
  bool set_property(std::string_view name, std::string_view value) override;

  float alpha() const { return m_alpha; }
  void set_alpha(float alpha);  // clamped into [0, 1]
  bool interactable() const { return m_interactable; }
  void set_interactable(bool interactable) { m_interactable = interactable; }
  bool blocks_raycasts() const { return m_blocks_raycasts; }
  void set_blocks_raycasts(bool blocks) { m_blocks_raycasts = blocks; }
  bool ignore_parent_groups() const { return m_ignore_parent_groups; }
  void set_ignore_parent_groups(bool ignore) { m_ignore_parent_groups = ignore; }

 private:
  float m_alpha = 1;
  bool m_interactable = true;
  bool m_blocks_raycasts = true;
  bool m_ignore_parent_groups = false;
};

// What the canvas groups on an object and its ancestors allow, walking up (for one object at
// a time; the layout pass and the walker carry the same state down the tree instead).
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocks_raycasts = true;
  // Under an enabled Preparing (engine/ui/Preparing.h): made ready to draw, not drawn, and
  // neither interactable nor blocking, whatever the groups below say.
  bool preparing = false;
};
GroupState group_state(const SceneObject& object);

// Combines the groups of one object into the state inherited from its parent.
GroupState apply_groups(const SceneObject& object, GroupState inherited);
// The same, also telling whether the object has an enabled RectMask (one look at its widgets).
GroupState apply_groups(const SceneObject& object, GroupState inherited, bool& has_mask);

// Clips everything below its object to its rectangle (the rectangle on screen, as an
// axis-aligned box): the renderer cuts drawing there and presses outside it miss. Scroll views
// give their viewport one.
class RectMask final : public Widget {
 public:
  static constexpr uint32_t kRole = kRoleMask;
  using RoleClass = RectMask;

  RectMask() : Widget(kRoleMask) {}
  std::string_view kind() const override { return "RectMask"; }
};

}  // namespace engine
