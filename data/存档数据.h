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

  // Adds a new life under its 开档时间. A key already taken (two lives begun in one second, or
  // twelve hours apart) is never replaced: the life's 开档时间 itself becomes the first free
  // "…-2", "…-3" …, so its key, its listing and its deletion agree. (存档.cpp)
  void 添加存档(const std::shared_ptr<玩家>& 新);
  // Removes the slot with that key (nothing when there is none), then writes the file.
  void 删除存档(const std::string& 删除存档索引);

  std::shared_ptr<base::Dictionary<std::string, std::shared_ptr<玩家>>> 存档字典;

  static constexpr auto members() { return std::tuple{base::member("存档字典", &存档数据::存档字典)}; }
};
