#include "engine/sdl/KeyPress.h"

#include <SDL.h>

#include "engine/sdl/KeyMap.h"
#include "engine/sdl/SdlInput.h"

namespace engine {

namespace {

// SDL's names come from a fixed table, so this works before (and without) the video subsystem.
SDL_Keycode keycode_named(const std::string& name) { return SDL_GetKeyFromName(name.c_str()); }

}  // namespace

bool known_key_name(const std::string& name) {
  const SDL_Keycode code = keycode_named(name);
  return code != SDLK_UNKNOWN && key_of(code) != Key::Unknown;
}

bool press_key_named(const std::string& name, Keyboard& keyboard, PointerInput& pointer) {
  if (!known_key_name(name)) return false;
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = keycode_named(name);
  event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
  SdlInput input;
  input.handle(event, keyboard, pointer);
  event.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  input.handle(event, keyboard, pointer);
  return true;
}

}  // namespace engine
