// The least a life holds for the save check to pass it (and the game to play it): a cultivator
// in a realm, a map, a mount.
#pragma once

#include <memory>
#include <string>

#include "data/玩家.h"

inline std::shared_ptr<玩家> playable_life(const std::string& key, int64_t stones = 0) {
  auto p = std::make_shared<玩家>();
  p->单位 = std::make_shared<单位>();
  p->单位->修为 = std::make_shared<修为>();
  p->单位->属性->set("性别", 0);
  p->地图 = std::make_shared<地图>();
  p->坐骑字典->add(0, 坐骑信息{"步行", 0, 0.0f});
  p->开档时间 = key;
  p->保存时间 = "2024/03/03";
  p->灵石(stones);
  return p;
}
