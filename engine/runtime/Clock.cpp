/*
 * Turns game time into wall-clock readings: once a start is fixed, now() adds the game
 * milliseconds passed since then, and local_now() splits the instant into civil fields.
 */
#include "engine/runtime/Clock.h"

#include <cmath>

namespace engine {

void Clock::fix_start(const base::CivilTime& start) {
  int64_t seconds = static_cast<int64_t>(base::to_time_t(start));
  m_start_ms = seconds * 1000 + start.millisecond;
  m_game_ms_at_fix = m_game_ms.load();
  // Set last, so a thread that sees it true also sees the start.
  m_fixed = true;
}

void Clock::set_game_time(double seconds) { m_game_ms = static_cast<int64_t>(std::floor(seconds * 1000 + 1e-6)); }

Clock::TimePoint Clock::now() const {
  if (!m_fixed) return std::chrono::system_clock::now();
  int64_t ms = m_start_ms + (m_game_ms - m_game_ms_at_fix);
  return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::milliseconds(ms)));
}

base::CivilTime Clock::local_now() const {
  int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch()).count();
  // Rounds down before the epoch too: -1 ms gives second -1 and millisecond 999.
  int64_t seconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  base::CivilTime t = base::local_time(static_cast<std::time_t>(seconds));
  t.millisecond = static_cast<int>(ms - seconds * 1000);
  return t;
}

}  // namespace engine
