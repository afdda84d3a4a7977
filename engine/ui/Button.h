// A button: a tap on it (press and release over it, no drag, while it is interactable and
// nothing covers it) calls its click listeners, in the input phase of the frame. Panels add a
// listener that routes the press to their click handler with the button's name.
//
//   button->on_click().add([this] { 点击("开始"); });
//   button->click();    // what a press does, for code that presses on the player's behalf
#pragma once

#include "engine/ui/Listeners.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button final : public Selectable {
 public:
  Button() = default;
  std::string_view kind() const override { return "Button"; }
  // interactable, transition, normal_color, pressed_color, disabled_color, target.
  bool set_property(std::string_view name, std::string_view value) override {
    return set_selectable_property(name, value);
  }

  Listeners<>& on_click() { return m_on_click; }
  // Calls the click listeners, whatever the button's state.
  void click() { m_on_click.invoke(); }

  void activate(PointerInput& input, std::optional<Vec2> at) override;

 private:
  Listeners<> m_on_click;
};

}  // namespace engine
