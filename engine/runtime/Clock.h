// The local date and time the game sees. By default it is the system's clock; `--now
// "YYYY-MM-DD HH:MM:SS"` fixes the start instead, and the clock then runs with game time, so a
// test that steps sixty frames sees exactly one second pass. The time zone is the process's
// (TZ). The frame loop tells the clock the game time at the start of every frame; reading it is
// safe from any thread (the log stamps its lines with it).
//
//   clock.fix_start(*base::parse_civil_time("2024-02-29 23:59:30"));
//   base::CivilTime t = clock.local_now();
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

#include "base/CivilTime.h"

namespace engine {

class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // From now on the clock reads `start` plus the game time that passes from the current one.
  void fix_start(const base::CivilTime& start);
  bool fixed() const { return m_fixed.load(); }
  // Called by the frame loop each frame with the world's game time.
  void set_game_time(double seconds);

  TimePoint now() const;
  base::CivilTime local_now() const;

 private:
  std::atomic<bool> m_fixed{false};
  std::atomic<int64_t> m_start_ms{0};      // the fixed start, milliseconds since the epoch
  std::atomic<int64_t> m_game_ms{0};       // the game time
  std::atomic<int64_t> m_game_ms_at_fix{0};
};

}  // namespace engine
