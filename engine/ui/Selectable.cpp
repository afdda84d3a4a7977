/*
 * Turns the interactable switch, the press flag and the canvas groups' verdict into one of three
 * states and tints the target graphic to match. Changes to these end in refresh_look, which
 * derives the state anew. The groups' verdict is cached in m_groups_allow by the layout pass and
 * by pointer_down, so state() needs no walk of its own.
 */
#include "engine/ui/Selectable.h"

#include "engine/assets/PropertyValues.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/WidgetProperties.h"

namespace engine {

void Selectable::set_interactable(bool interactable) {
  if (m_interactable == interactable) return;
  m_interactable = interactable;
  // Drops the press, or the widget would look pressed when it is switched on again.
  if (!interactable) m_pressed = false;
  refresh_look();
}

// Asks the groups afresh, while state() relies on the cached verdict; the two can differ until the
// next refresh.
bool Selectable::interactable_now() const {
  return m_interactable && enabled() && group_state(object()).interactable;
}

// Disabled wins over a press that is still held.
SelectionState Selectable::state() const {
  if (!m_interactable || !m_groups_allow || !enabled()) return SelectionState::Disabled;
  return m_pressed ? SelectionState::Pressed : SelectionState::Normal;
}

void Selectable::set_transition(Transition transition) {
  m_transition = transition;
  // The tint must be reset here, because refresh_look returns early without a tint transition and
  // would leave the last one in place.
  if (transition == Transition::None)
    if (Graphic* g = target_graphic()) g->set_tint({});
  refresh_look();
}

void Selectable::set_colors(const StateColors& colors) {
  m_colors = colors;
  refresh_look();
}

ObjectRef Selectable::target_object() const { return m_target ? m_target : object_ref(); }

void Selectable::set_target_object(ObjectRef target) {
  // Must come before m_target changes, since target_graphic reads it; afterwards the old graphic
  // would keep its tint.
  if (Graphic* old = target_graphic()) old->set_tint({});
  m_target = target;
  refresh_look();
}

// Null when the named object is gone or has no graphic; callers check for it.
Graphic* Selectable::target_graphic() const {
  const SceneObject* o = m_target ? world().get(m_target) : &object();
  return o ? widget_cast<Graphic>(find_role(*o, kRoleGraphic)) : nullptr;
}

void Selectable::refresh_look(bool groups_allow) {
  m_groups_allow = groups_allow;
  refresh_look();
}

void Selectable::refresh_look() {
  if (m_transition != Transition::ColorTint) return;
  Graphic* g = target_graphic();
  if (!g) return;
  switch (state()) {
    case SelectionState::Normal: g->set_tint(m_colors.normal); break;
    case SelectionState::Pressed: g->set_tint(m_colors.pressed); break;
    case SelectionState::Disabled: g->set_tint(m_colors.disabled); break;
  }
}

void Selectable::pointer_down(const PointerEvent&, PointerInput&) {
  // Updates the cached verdict first, so the look drawn below agrees with the test that accepts
  // the press.
  m_groups_allow = group_state(object()).interactable;
  m_pressed = interactable_now();
  refresh_look();
}

void Selectable::pointer_up(const PointerEvent&, PointerInput&) {
  m_pressed = false;
  refresh_look();
}

void Selectable::pointer_cancel(PointerInput&) {
  m_pressed = false;
  refresh_look();
}

void Selectable::awake() {
  if (!m_target_path.empty()) m_target = require_path(object(), m_target_path, kind(), "target").ref();
  refresh_look();
}

// Stores values without refreshing the look, which awake does once the target is resolved. False
// lets a derived widget try its own names, as Slider does.
bool Selectable::set_selectable_property(std::string_view name, std::string_view value) {
  if (name == "interactable") {
    m_interactable = property_bool(value);
  } else if (name == "transition") {
    m_transition = property_choice<Transition>(value, {{"tint", Transition::ColorTint}, {"none", Transition::None}});
  } else if (name == "normal_color") {
    m_colors.normal = property_color(value);
  } else if (name == "pressed_color") {
    m_colors.pressed = property_color(value);
  } else if (name == "disabled_color") {
    m_colors.disabled = property_color(value);
  } else if (name == "target") {
    m_target_path.assign(value.data(), value.size());
  } else {
    return false;
  }
  return true;
}

}  // namespace engine
