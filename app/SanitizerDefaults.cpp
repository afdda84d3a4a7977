// Only read when the game is built with the address sanitizer: the leak checker ignores what
// system libraries keep until the process ends (fontconfig's cache, Mesa's screens), so a
// sanitized run reports our leaks only. In other builds nothing calls this. The one list: the
// executables, the test executables and the crash test all link this file.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libEGL_mesa.so\n"
         "leak:libgallium\n"
         "leak:swrast_dri.so\n";
}
