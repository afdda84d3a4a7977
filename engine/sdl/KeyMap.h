// Which engine key an SDL key is. Letters and digits follow the keyboard layout (the key that
// types "a" is Key::A), the rest are named keys; a key the game has no name for is
// Key::Unknown and is not reported.
//
//   keyboard.press(key_of(event.key.keysym.sym));
#pragma once

#include <SDL_keycode.h>

#include "engine/runtime/Keyboard.h"

namespace engine {

Key key_of(SDL_Keycode code);

}  // namespace engine
