// The monster on a card: which species a draw of the map's power meets, the level rolled on the
// card's own table, and what beating it gives. A lord's power and rewards come from its lord
// row; its rolled level only colours its name.
#include <vector>

#include "base/Error.h"
#include "base/Numeric.h"
#include "data/场景交互单位.h"
#include "data/地图.h"
#include "data/资源.h"
#include "framework/方法.h"
#include "rules/当前玩家.h"
#include "rules/概率阶梯.h"
#include "rules/必有.h"

void 场景交互单位::选择怪物() {
  const int32_t 战力 = 必有(当前玩家().地图, "玩家.地图").地图战力();
  std::vector<std::shared_ptr<::怪物>> 候选;
  for (auto [索引, 记录] : 资源::单例().怪物字典) {
    const ::怪物& 种 = 必有(记录, "怪物字典");
    if (种.战斗力最小值 <= 战力 && 战力 <= 种.战斗力最大值) 候选.push_back(记录);
  }
  if (候选.empty())
    怪物 = 资源::单例().怪物字典.at(0);
  else
    怪物 = 候选[static_cast<size_t>(方法::单例().随机数(0, static_cast<int32_t>(候选.size()) - 1))];
  更新怪物等级();
}

void 场景交互单位::更新怪物等级() {
  const int32_t 档 = 累计概率档位(方法::单例().随机数(0.0f, 1.0f), 怪物等级概率);
  // The chances add up to a little less than 1: the rare draw above them leaves the card as
  // it was dealt, multipliers 0 included.
  if (档 < 0) return;
  等级 = 怪物等级[档];
  战斗力倍率 = 怪物战斗力倍率[档];
  奖励倍率 = 怪物奖励倍率[档];
}

int64_t 场景交互单位::灵石奖励() const {
  if (类型 == 牌类::领主) return 必有(单位, "场景交互单位.单位").领主属性.Item4;
  return base::wrap_mul(必有(怪物, "场景交互单位.怪物").灵石, 奖励倍率);
}

int64_t 场景交互单位::灵气奖励() const {
  if (类型 == 牌类::领主) return 必有(单位, "场景交互单位.单位").领主属性.Item3;
  // A 32-bit product, widened only afterwards.
  return base::wrap_mul32(必有(怪物, "场景交互单位.怪物").天地灵气, 奖励倍率);
}
