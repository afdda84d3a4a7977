// SIGTERM and SIGINT end a run the way quitting does: the frame loop notices at the start of the
// next frame and ends the run after it, so whatever the game does on the way out (writing the
// last save) still happens; the process's default, dying at once, could cut a write short. A
// second signal while the first is being handled ends the process at once.
//
//   engine::install_quit_signals();   // once, after the window or the offscreen canvas opened
#pragma once

namespace engine {

void install_quit_signals();
// The signal received (SIGTERM, SIGINT), or 0.
int quit_signal();

}  // namespace engine
