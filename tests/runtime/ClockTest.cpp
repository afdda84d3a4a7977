#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>

#include "engine/runtime/Clock.h"

namespace {

// Each test runs in a process of its own, so changing the time zone here touches nothing else.
void use_time_zone(const char* tz) {
  setenv("TZ", tz, 1);
  tzset();
}

TEST(Clock, AFixedStartRunsWithGameTimeInTheLocalZone) {
  use_time_zone("CST-8");  // UTC+8, no daylight saving
  engine::Clock clock;
  clock.set_game_time(10);  // the start counts from the game time when it is fixed
  clock.fix_start(*base::parse_civil_time("2024-02-29 23:59:30"));
  EXPECT_TRUE(clock.fixed());
  EXPECT_EQ(clock.local_now(), (base::CivilTime{2024, 2, 29, 23, 59, 30, 0}));

  clock.set_game_time(10 + 31.5);
  EXPECT_EQ(clock.local_now(), (base::CivilTime{2024, 3, 1, 0, 0, 1, 500}));
  auto since_epoch = std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch());
  // 2024-02-29 15:59:30 UTC is 1709222370 s after the epoch.
  EXPECT_EQ(since_epoch.count(), (1709222370LL + 31) * 1000 + 500);

  use_time_zone("UTC0");
  EXPECT_EQ(clock.local_now().hour, 16);  // the same moment, read in another zone
}

TEST(Clock, WithoutAFixedStartItIsTheSystemClock) {
  engine::Clock clock;
  clock.set_game_time(1000);
  auto before = std::chrono::system_clock::now();
  auto now = clock.now();
  auto after = std::chrono::system_clock::now();
  EXPECT_FALSE(clock.fixed());
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

}  // namespace
