// What the bot wants from the mount screen, read from the life's records: ride the unlocked
// mount with the best chance to flee, and unlock the next mount as soon as it can (its price in
// stones at hand, or an advert for the advert mounts). The bot opens the screen from the board
// when there is such a move, makes it through the row's button and closes the screen when
// nothing is left (AutoplayMounts.cpp).
//
//   if (std::optional<app::MountMove> m = app::next_mount_move(wj, true)) press(row m->key ...);
#pragma once

#include <cstdint>
#include <optional>

class 玩家;

namespace app {

enum class MountAction { Ride, Buy, Advert };

struct MountMove {
  MountAction action;
  int32_t key;  // the mount's key in the life's table
};

// Riding the best unlocked mount comes first (the highest chance; the later key among equals),
// then unlocking the next one. Advert mounts only when `adverts` allows them. None when the
// life has nothing to do on the screen, or no mount table.
std::optional<MountMove> next_mount_move(const 玩家& wj, bool adverts);

}  // namespace app
