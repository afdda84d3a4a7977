// Linked into every test executable: the environment the tests expect, whether they run under
// ctest, test.sh or by hand. No display and no audio device are needed, and the leak checker
// ignores what system libraries keep until exit (fontconfig's cache, Mesa's screens).
#include <cstdlib>

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libEGL_mesa.so\n"
         "leak:libgallium\n"
         "leak:swrast_dri.so\n";
}

namespace {
const bool kEnvironmentSet = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();
}  // namespace
