// The few questions the driver asks of widgets, answered by the toolkit (engine/ui/): what a
// text widget shows, and which pressable widget an object carries. Presses themselves go
// through the engine's PointerInput, the same path the window's mouse takes.
//
//   if (auto text = app::shown_text(object)) compare(*text);
//   if (engine::Selectable* b = app::pressable_widget(object)) input.press_point(*b);
#pragma once

#include <optional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"

namespace app {

// The string of the object's text widget (markup included), or none.
std::optional<std::string> shown_text(const engine::SceneObject& object);
// The button or toggle on the object: what `press` may press. Null when there is none.
engine::Selectable* pressable_widget(const engine::SceneObject& object);

}  // namespace app
