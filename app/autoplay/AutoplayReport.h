// What a run of the bot prints when it ends: one JSON line with the taps it made, the months
// its lives lived, the lives it began and ended, the highest realm any of them reached, the
// stones of the life open at the end, the save-file writes, the data errors the frame loop
// caught, the frames stepped and the wall time. Scripts read it with any JSON parser.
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

  std::string json() const;
};

}  // namespace app
