#include "app/autoplay/AutoplayReport.h"

#include <fmt/format.h>

namespace app {

std::string AutoplayReport::json() const {
  return fmt::format(
      "{{\"taps\":{},\"months\":{},\"lives_begun\":{},\"lives_ended\":{},\"highest_realm\":{},\"stones\":{},"
      "\"saves\":{},\"errors\":{},\"frames\":{},\"seconds\":{:.3f},"
      "\"equips\":{},\"upgrades\":{},\"pills\":{},\"forges\":{},\"sales\":{},\"mounts\":{}}}",
      taps, months, lives_begun, lives_ended, highest_realm, stones, saves, errors, frames, seconds, equips, upgrades,
      pills, forges, sales, mounts);
}

}  // namespace app
