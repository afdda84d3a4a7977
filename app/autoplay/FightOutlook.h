// How a fight on the board would end if it were fought to the end from the powers shown now:
// the player strikes first, then the monster answers, each blow a tenth of the striker's power
// as the home board deals it. The bot reads this before it taps a monster, so that it fights
// what it can beat and flees (or leaves alone) what it cannot. Power does not come back
// between fights, so the outlook also says how much of it would be left.
//
//   app::FightOutlook o = app::fight_outlook(我.当前战斗力(), 怪.当前战斗力());
//   if (o.win && o.player_left * 10 >= 我.满状态战斗力() * 3) tap(monster);
#pragma once

#include <cstdint>

namespace app {

struct FightOutlook {
  bool win = false;
  int64_t player_left = 0;  // the player's power at the end
  int exchanges = 0;        // taps the fight takes (each costs a month)
};

// A fight that is not decided within `max_exchanges` taps counts as lost: nobody taps that
// long at a monster, and it keeps a player of power 0 from looping forever.
FightOutlook fight_outlook(int64_t player, int64_t monster, int max_exchanges = 200);

}  // namespace app
