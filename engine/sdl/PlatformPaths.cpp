/*
 * Each function copies the string SDL allocated into a path before freeing it, and turns a null
 * from SDL into a failed result carrying SDL's error text, read straight after the failing call.
 */
#include "engine/sdl/PlatformPaths.h"

#include <SDL.h>

namespace engine {

base::Result<std::filesystem::path> default_data_directory(const char* organisation, const char* application) {
  char* path = SDL_GetPrefPath(organisation, application);
  if (!path) return base::fail(std::string("no data directory from SDL: ") + SDL_GetError());
  std::filesystem::path result(path);
  SDL_free(path);
  return result;
}

base::Result<std::filesystem::path> executable_directory() {
  char* path = SDL_GetBasePath();
  if (!path) return base::fail(std::string("the executable's directory is unknown: ") + SDL_GetError());
  std::filesystem::path result(path);
  SDL_free(path);
  return result;
}

}  // namespace engine
