// What a run of the bot prints when it ends: one JSON line with the taps it made, the months
// its lives lived, the lives it began and ended, the highest realm any of them reached, the
// stones of the life open at the end, the save-file writes, the data errors the frame loop
// caught, the frames stepped, the wall time, every screen's actions and how the lives ended.
// Scripts read it with any JSON parser.
//
//   std::printf("%s\n", report.json().c_str());
//   // {"taps":2000,"months":1510,"lives_begun":3,...,"seconds":41.2}
#pragma once

#include <cstdint>
#include <string>

namespace app {

struct AutoplayReport {
  uint64_t taps = 0;
  int64_t months = 0;
  uint64_t lives_begun = 0;
  uint64_t lives_ended = 0;
  int32_t highest_realm = 0;
  int64_t stones = 0;
  uint64_t saves = 0;
  uint64_t errors = 0;
  uint64_t frames = 0;
  double seconds = 0;
  // Presses of the wealth screen's actions: equipping, technique upgrades, pills used,
  // forging and alchemy, sales.
  uint64_t equips = 0;
  uint64_t upgrades = 0;
  uint64_t pills = 0;
  uint64_t forges = 0;
  uint64_t sales = 0;
  // Pieces bought from merchants and maps chosen in the map panel.
  uint64_t bought = 0;
  uint64_t maps_chosen = 0;
  // Mounts unlocked on the mount screen, bought with stones or earned by an advert; gifts asked
  // for on the settings screen; the free stones and pills adverts watched there; lifespan
  // adverts taken at old age.
  uint64_t mounts = 0;
  uint64_t gifts = 0;
  uint64_t stone_adverts = 0;
  uint64_t pill_adverts = 0;
  uint64_t lifespan_adverts = 0;
  // How the ended lives ended.
  uint64_t defeats = 0;
  uint64_t old_ages = 0;
  uint64_t ascensions = 0;

  std::string json() const;
};

}  // namespace app
