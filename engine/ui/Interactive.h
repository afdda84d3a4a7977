// The base of widgets that take the pointer: selectables (button, toggle, slider, input field)
// and scroll views. PointerInput finds the first one above the graphic a press hits and sends
// it the press (a pressed look, nothing more), the drag once the pointer has moved past the
// drag threshold, and the release; a tap (a release over the same widget, without a drag)
// makes it act through activate(), which the keyboard's focus ring calls too. The wheel goes
// to the nearest scroll view instead. Handlers run in the input phase of the frame, on the
// main thread.
//
//   class Knob : public engine::Interactive {          // a widget of the game's own
//     void pointer_drag(const engine::PointerEvent& e, engine::PointerInput&) override { turn(e.delta); }
//   };
#pragma once

#include <optional>

#include "engine/core/Geometry.h"
#include "engine/ui/Widget.h"

namespace engine {

class PointerInput;

struct PointerEvent {
  Vec2 position;        // layout space (y up)
  Vec2 press_position;  // where the press began
  Vec2 delta;           // movement since the last event of this press
};

class Interactive : public Widget {
 public:
  static constexpr uint32_t kRole = kRoleInteractive;
  using RoleClass = Interactive;

  // Whether a press would do anything now (enabled, its own switch, the canvas groups above).
  virtual bool interactable_now() const { return enabled(); }

  virtual void pointer_down(const PointerEvent& event, PointerInput& input) {}
  virtual void pointer_drag(const PointerEvent& event, PointerInput& input) {}
  virtual void pointer_up(const PointerEvent& event, PointerInput& input) {}
  // The press ended without a tap (it became a scroll, or the pointer was lost): drop the
  // pressed look.
  virtual void pointer_cancel(PointerInput& input) {}
  // Whether the widget follows a drag itself (a slider, a scroll view) rather than handing it
  // to the scroll view around it.
  virtual bool follows_drag() const { return false; }
  // What a tap does: a button clicks, a toggle flips, an input field takes the focus, a slider
  // jumps to `at` (none: a press from the keyboard, which has no point). PointerInput::activate
  // is the one caller, after checking that the widget may act now.
  virtual void activate(PointerInput& input, std::optional<Vec2> at) {}

 protected:
  explicit Interactive(uint32_t more_roles = 0) : Widget(kRoleInteractive | more_roles) {}
};

}  // namespace engine
