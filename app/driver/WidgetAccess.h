// What the driver asks of the widget toolkit, in one place: where an object is on screen, what
// a text widget shows, whether a button can be clicked, which button a press at a point would
// reach, and the press itself through the toolkit's real pointer path. Every query answers for
// the current state of the tree; presses are made in the frame loop's input phase.
//
//   if (auto text = app::shown_text(object)) compare(*text);
//   engine::ObjectRef hit = app::press_target(world, app::press_point(object));
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/World.h"

namespace app {

// The text a text widget on the object shows (its own string, markup included), or none.
std::optional<std::string> shown_text(const engine::SceneObject& object);
// For an object with a button: whether it takes clicks now (its own switch and every canvas
// group above it). None without a button.
std::optional<bool> button_interactable(const engine::SceneObject& object);
// The axis-aligned rectangle on screen, layout space (y up).
engine::Rect screen_rect(const engine::SceneObject& object);
// Where a press on the object lands: its rectangle's centre on screen.
engine::Vec2 press_point(const engine::SceneObject& object);
// The object whose button a press at `point` (layout space) would click: the topmost raycast
// target there, or the button it belongs to. Empty when the press would click nothing.
engine::ObjectRef press_target(engine::World& world, engine::Vec2 point);
// A press and release at `point`, through the pointer path; returns what was clicked.
engine::ObjectRef click(engine::World& world, engine::Vec2 point);

}  // namespace app
