// A key pressed and released by its SDL name ("space", "return", "escape", "up", "tab", "a"; any
// case), delivered through the window's own key handling (engine/sdl/SdlInput.h): the keyboard
// state the game reads and, while an input field has the focus, its editing keys. The script
// driver's `key NAME` uses it, so a scripted key and a real one cannot be told apart. Main
// thread, in the input phase of a frame.
//
//   if (!engine::known_key_name("return")) ...;
//   engine::press_key_named("return", engine.keyboard(), engine.pointer());
#pragma once

#include <string>

#include "engine/runtime/Keyboard.h"
#include "engine/ui/PointerInput.h"

namespace engine {

// True when SDL knows the name and the game has a key for it.
bool known_key_name(const std::string& name);
// Presses and releases it; false (and nothing happens) for a name known_key_name refuses.
bool press_key_named(const std::string& name, Keyboard& keyboard, PointerInput& pointer);

}  // namespace engine
