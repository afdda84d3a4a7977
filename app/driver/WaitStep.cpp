// The driver's `wait SECONDS`: frames of 1/60 s stepped at the pace of the wall clock, as the
// window steps them, so that the sound plays out for that long. Headless runs otherwise race
// through game time and end before the mixer has played more than a few milliseconds.
#include <chrono>
#include <thread>

#include "app/driver/Driver.h"

namespace app {

bool Driver::run_wait(const ScriptStep& step) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(step.number));
  constexpr auto kFrame = std::chrono::microseconds(16667);
  Clock::time_point next = Clock::now();
  while (Clock::now() < until) {
    if (frame() == Wait::Ended) return true;
    next += kFrame;
    std::this_thread::sleep_until(std::min(next, until));
  }
  return true;
}

}  // namespace app
