// All lives the player keeps, under their start times: the root of the save file. Its slot
// dictionary keeps the runtime's order (an insert after a removal takes the freed place), which
// is the order the save-slot screen lists.
#pragma once

#include "data/玩家.h"
#include "data/记录类型.h"

class 存档数据 {
 public:
  存档数据();  // no lives
  explicit 存档数据(base::Uninitialized) {}

  std::shared_ptr<base::Dictionary<std::string, std::shared_ptr<玩家>>> 存档字典;

  static constexpr auto members() { return std::tuple{base::member("存档字典", &存档数据::存档字典)}; }
};
