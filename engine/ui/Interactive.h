// The base of widgets that take the pointer: selectables (button, toggle, slider, input field)
// and scroll views. PointerInput finds the first one above the graphic a press hits and sends
// it the press, the drag that follows and the release; the wheel goes to the nearest scroll
// view instead. Handlers run in the input phase of the frame, on the main thread.
//
//   class Knob : public engine::Interactive {          // a widget of the game's own
//     void pointer_drag(const engine::PointerEvent& e, engine::PointerInput&) override { turn(e.delta); }
//   };
#pragma once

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

 protected:
  explicit Interactive(uint32_t more_roles = 0) : Widget(kRoleInteractive | more_roles) {}
};

}  // namespace engine
