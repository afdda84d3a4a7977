#include "engine/sdl/FramePacer.h"

#include <algorithm>
#include <thread>

namespace engine {

double FramePacer::wait_next(int frames_per_second) {
  const Clock::duration period =
      frames_per_second > 0
          ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / frames_per_second))
          : Clock::duration::zero();
  Clock::time_point now = Clock::now();
  if (!m_started) {
    m_started = true;
    m_last = now;
    m_due = now + period;
    return frames_per_second > 0 ? 1.0 / frames_per_second : 1.0 / 60;
  }
  if (period > Clock::duration::zero()) {
#if !defined(__EMSCRIPTEN__)
    // In a browser the page's animation frames pace the loop; sleeping would block the page.
    if (now < m_due) {
      std::this_thread::sleep_until(m_due);
      now = Clock::now();
    }
#endif
    // More than a frame late: start the rhythm again from now.
    m_due = now - m_due > period ? now + period : m_due + period;
  }
  const double step = std::chrono::duration<double>(now - m_last).count();
  m_last = now;
  return std::clamp(step, 0.0, kMaxStep);
}

}  // namespace engine
