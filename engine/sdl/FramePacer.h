// Keeps the window at its target frame rate without burning a core: between frames the main
// thread sleeps until the next frame is due, instead of spinning or relying on vsync (which
// would tie the game to the monitor's rate whatever the game asked for). Frames are due at a
// steady rhythm; after a stall (a long load, a dragged window) the rhythm restarts from now
// rather than rushing to catch up.
//
//   FramePacer pacer;
//   double step = pacer.wait_next(display.target_frame_rate());   // seconds since the last frame
#pragma once

#include <chrono>

namespace engine {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Game time never advances by more than this in one frame, so a stall does not throw
  // routines and animations far ahead.
  static constexpr double kMaxStep = 1.0 / 3;

  // Sleeps until the next frame is due at `frames_per_second` (0 or less: no waiting) and
  // returns the seconds since the previous call, at most kMaxStep. The first call returns the
  // nominal step at once.
  double wait_next(int frames_per_second);

 private:
  bool m_started = false;
  Clock::time_point m_due{};
  Clock::time_point m_last{};
};

}  // namespace engine
