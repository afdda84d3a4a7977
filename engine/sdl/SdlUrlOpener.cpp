#include "engine/sdl/SdlUrlOpener.h"

#include <SDL.h>

#include <string>

namespace engine {

void SdlUrlOpener::open(std::string_view url, Log& log) {
  std::string address(url);
  log.info("open URL: " + address);
  if (SDL_OpenURL(address.c_str()) != 0) log.error("could not open " + address + ": " + SDL_GetError());
}

}  // namespace engine
