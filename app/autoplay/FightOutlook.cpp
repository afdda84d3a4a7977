/*
 * Simulates the fight on local copies of both powers until one side falls or the limit is reached.
 */
#include "app/autoplay/FightOutlook.h"

#include "base/Numeric.h"
#include "screens/主页.h"

namespace app {

FightOutlook fight_outlook(int64_t player, int64_t monster, int max_exchanges) {
  FightOutlook o;
  for (o.exchanges = 1; o.exchanges <= max_exchanges; ++o.exchanges) {
    monster = base::wrap_sub(monster, 主页::伤害(player));
    if (monster <= 0) {
      o.win = true;
      o.player_left = player;
      return o;
    }
    player = base::wrap_sub(player, 主页::伤害(monster));
    if (player <= 0) break;
  }
  // When the limit runs out undecided, exchanges stands one past it: 201 for 200.
  o.player_left = player < 0 ? 0 : player;
  return o;
}

}  // namespace app
