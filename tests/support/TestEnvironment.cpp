// Linked into every test executable: the environment the tests expect, whether they run under
// ctest, test.sh or by hand. No display and no audio device are needed. (The leak checker's
// list of what system libraries keep until exit is the game's own, app/SanitizerDefaults.cpp,
// linked beside this.)
#include <cstdlib>

namespace {
const bool kEnvironmentSet = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();
}  // namespace
