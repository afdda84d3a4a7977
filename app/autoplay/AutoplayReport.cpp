/*
 * Turns the run's counters into one JSON object through a single fmt format string.
 */
#include "app/autoplay/AutoplayReport.h"

#include <fmt/format.h>

namespace app {

std::string AutoplayReport::json() const {
  // Arguments fill the placeholders by position, so a new counter must go at the same place in
  // both lists. Doubled braces print as one, and seconds of 41.2 print as 41.200.
  return fmt::format(
      "{{\"taps\":{},\"months\":{},\"lives_begun\":{},\"lives_ended\":{},\"highest_realm\":{},\"stones\":{},"
      "\"saves\":{},\"errors\":{},\"frames\":{},\"seconds\":{:.3f},"
      "\"equips\":{},\"upgrades\":{},\"pills\":{},\"forges\":{},\"sales\":{},\"bought\":{},\"maps_chosen\":{},\"mounts\":{},\"gifts\":{},"
      "\"stone_adverts\":{},\"pill_adverts\":{},\"lifespan_adverts\":{},\"defeats\":{},\"old_ages\":{},"
      "\"ascensions\":{}}}",
      taps, months, lives_begun, lives_ended, highest_realm, stones, saves, errors, frames, seconds, equips, upgrades,
      pills, forges, sales, bought, maps_chosen, mounts, gifts, stone_adverts, pill_adverts, lifespan_adverts, defeats, old_ages,
      ascensions);
}

}  // namespace app
