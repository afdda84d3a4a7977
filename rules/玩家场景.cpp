// Dealing the board. A map with lords shows a lord on half of its deals; otherwise fifteen cards
// are drawn with the map's chances, herbs, ore, qi and secret realms a few levels above the
// map's reference level (at most 10). A hostile monster ends the deal: it clears the board and
// stands alone at position 4, and the player must fight or flee.
#include <algorithm>

#include "base/Error.h"
#include "base/Numeric.h"
#include "data/场景交互单位.h"
#include "data/地图.h"
#include "data/玩家.h"
#include "framework/方法.h"
#include "rules/概率阶梯.h"
#include "rules/必有.h"

namespace {

constexpr int32_t 格数 = 15;
constexpr int32_t 中央 = 4;

// A monster card's unit: the species' power drawn anew, times the rolled level's multiplier.
std::shared_ptr<单位> 怪物单位(const 场景交互单位& 牌) {
  const 怪物& 种 = 必有(牌.怪物, "场景交互单位.怪物");
  const int32_t 战斗力 = base::floor_to_int32(牌.战斗力倍率 * base::f32(种.战斗力()));
  auto 怪 = std::make_shared<单位>();
  怪->初始化怪物单位(种, 战斗力);
  return 怪;
}

bool 等级会上浮(int32_t 类型) { return 类型 == 牌类::药草 || 类型 == 牌类::矿石 || 类型 == 牌类::灵气 || 类型 == 牌类::秘境; }

}  // namespace

void 玩家::刷新场景交互单位() {
  const ::地图& 当前地图 = 必有(地图, "玩家.地图");
  可探索 = true;
  const float r = 方法::单例().随机数(0.0f, 1.0f);
  if (必有(当前地图.领主字典, "地图.领主字典").size() > 0 && r <= 0.5f) {
    可探索 = false;
    刷出领主单位();
  } else {
    for (int32_t i = 0; i < 格数; ++i) {
      const int32_t 类型 = 当前地图.判断交互单位();
      int32_t 等级 = 当前地图.参考等级;
      if (等级会上浮(类型)) 等级 = std::min(更新参考等级(等级), 10);
      auto 牌 = std::make_shared<场景交互单位>(类型, 等级);
      场景交互单位数组[i] = 牌;
      if (类型 == 牌类::敌对单位) {
        // The cards dealt before it are gone.
        可探索 = false;
        场景交互单位数组 = base::Array<std::shared_ptr<场景交互单位>>(格数);
        场景交互单位数组[中央] = 牌;
        牌->选择怪物();
        牌->单位 = 怪物单位(*牌);
        break;
      }
      if (牌类::持有道具(类型)) 牌->确定道具();
      if (类型 == 牌类::中立单位) {
        牌->选择怪物();
        牌->单位 = 怪物单位(*牌);
      }
    }
  }
  更新场景交互单位状态();
}

void 玩家::更新场景交互单位状态() {
  if (!可探索) return;
  const int32_t 长度 = std::min(格数, 场景交互单位数组.length());
  for (int32_t i = 3; i < 长度; ++i) {
    const auto& 牌 = 场景交互单位数组[i];
    if (!牌 || 牌->类型 != 牌类::中立单位) continue;
    for (int32_t j = i - 3; j >= 0; j -= 3)
      if (const auto& 挡住的 = 场景交互单位数组[j]) 挡住的->可交互 = false;
  }
}

int32_t 玩家::更新参考等级(int32_t v) {
  return base::wrap_add32(v, 参考等级步进(方法::单例().随机数(0.0f, 1.0f)));
}

void 玩家::刷出领主单位() {
  场景交互单位数组 = base::Array<std::shared_ptr<场景交互单位>>(格数);
  const auto& 领主表 = 必有(必有(地图, "玩家.地图").领主字典, "地图.领主字典");
  if (领主表.empty()) throw base::DataError("a lord board on a map without lords");
  const int32_t k = 方法::单例().随机数(0, 领主表.size() - 1);
  int32_t 位置 = 0;
  for (auto [索引, 领主] : 领主表) {
    if (位置++ != k) continue;
    auto 牌 = std::make_shared<场景交互单位>(牌类::领主, 1);
    牌->领主索引 = 索引;
    场景交互单位数组[中央] = 牌;
    牌->更新怪物等级();
    牌->单位 = std::make_shared<::单位>();
    牌->单位->初始化领主单位({索引, 领主});
    return;
  }
}
