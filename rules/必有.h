// The rules follow references between records (a unit's realm, a card's monster, a player's
// backpack). A record read back from a file may hold an empty one where the game never leaves
// one empty; following it must end the handler with a data error, not crash the game.
//
//   const 修为& 当前 = 必有(修为, "单位.修为");
#pragma once

#include <memory>
#include <string_view>

#include "base/Error.h"
#include "base/Format.h"

template <class T>
T& 必有(const std::shared_ptr<T>& 指针, std::string_view 名称) {
  if (!指针) throw base::DataError(base::format("{0} is empty", 名称));
  return *指针;
}
