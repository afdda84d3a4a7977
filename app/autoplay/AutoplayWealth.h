// What the bot wants from the wealth screen, read from the life's records the way a player reads
// the backpack: wear the strongest weapon and technique held, upgrade the technique when the
// stones allow, swallow qi and lifespan pills (and power pills while hurt), refine a material
// once it has ten pieces, and sell the weapons weaker than the one worn. The bot opens the
// screen when there is a wish, and presses through the wishes one at a time (AutoplayWealth.cpp).
//
//   if (std::optional<app::WealthWish> w = app::next_wealth_wish(wj, skipped)) press(tab, row...);
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>

class 玩家;
class 道具;

namespace app {

enum class WealthAction { Equip, Upgrade, Pill, Refine, Sell };

struct WealthWish {
  WealthAction action;
  int32_t tab;  // 1 weapons, 2 pills, 3 materials, 4 techniques
  std::shared_ptr<道具> item;
  int button;  // 1 or 2 of the item's row
};

// The first wish in the order above, leaving out the items in `skipped` (wishes the screen would
// not grant, such as an upgrade whose button was greyed when its row was built).
std::optional<WealthWish> next_wealth_wish(const 玩家& wj, const std::set<const 道具*>& skipped = {});

}  // namespace app
