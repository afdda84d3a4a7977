// Save data of realistic shape for tests and benchmarks, built without the game's rules: tables
// of maps with lords, monsters, realms and items, and lives that hold what a life holds after
// some play (a full backpack of 60 items, a board of 15 cards with their tables, a secret realm
// of 15 copies, a merchant with stock, a neutral monster, all maps and mounts). Lives made from
// one set of tables share the table rows, as lives made in one session do.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/存档数据.h"
#include "data/怪物.h"

struct 样本表 {
  std::vector<std::shared_ptr<地图>> 地图表;
  std::vector<std::shared_ptr<怪物>> 怪物表;
  std::vector<std::shared_ptr<修为>> 修为表;
  std::vector<std::shared_ptr<道具>> 道具表;
  std::vector<坐骑信息> 坐骑表;
};

样本表 make_sample_tables();
std::shared_ptr<玩家> make_sample_life(const 样本表& tables, int seed, const std::string& key);
// `lives` lives under keys one minute apart.
std::shared_ptr<存档数据> make_sample_save(int lives);
