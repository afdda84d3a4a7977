// The common part of buttons, toggles, sliders and input fields: the interactable switch, the
// state a player sees (normal, pressed, disabled) and the colour tint that shows it on a
// target graphic (the first graphic on the widget's own object unless `target` names another
// below it). A canvas group above that is not interactable makes the selectable inert and
// disabled-looking too; the layout pass refreshes that look every frame.
//
//   button->set_interactable(false);      // greys out at once, ignores presses
//   engine::SelectionState s = button->state();
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/ui/Interactive.h"

namespace engine {

class Graphic;

enum class SelectionState : uint8_t { Normal, Pressed, Disabled };
enum class Transition : uint8_t { None, ColorTint };

struct StateColors {
  Color normal{1, 1, 1, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Interactive {
 public:
  static constexpr uint32_t kRole = kRoleSelectable;
  using RoleClass = Selectable;

  bool interactable() const { return m_interactable; }
  void set_interactable(bool interactable);
  // Interactable, enabled, and no canvas group above says otherwise.
  bool interactable_now() const override;

  SelectionState state() const;
  Transition transition() const { return m_transition; }
  void set_transition(Transition transition);
  const StateColors& colors() const { return m_colors; }
  void set_colors(const StateColors& colors);

  // The graphic the tint goes to: the object's first graphic unless another was named.
  ObjectRef target_object() const;
  void set_target_object(ObjectRef object);
  Graphic* target_graphic() const;

  // Puts the tint of the current state on the target graphic. `groups_allow` is what the
  // canvas groups above say (the layout pass knows it for every object at no cost).
  void refresh_look(bool groups_allow);

  void pointer_down(const PointerEvent& event, PointerInput& input) override;
  void pointer_up(const PointerEvent& event, PointerInput& input) override;
  void pointer_cancel(PointerInput& input) override;
  bool pressed() const { return m_pressed; }

 protected:
  explicit Selectable(uint32_t more_roles = 0) : Interactive(kRoleSelectable | more_roles) {}
  // interactable, transition (tint or none), normal_color, pressed_color, disabled_color,
  // target (path of the object whose graphic shows the state).
  bool set_selectable_property(std::string_view name, std::string_view value);
  void awake() override;

 private:
  void refresh_look();

  bool m_interactable = true;
  bool m_pressed = false;
  bool m_groups_allow = true;
  Transition m_transition = Transition::ColorTint;
  StateColors m_colors;
  ObjectRef m_target;  // empty: the own object
  std::string m_target_path;
};

}  // namespace engine
