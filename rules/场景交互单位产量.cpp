// What flipping a card yields: herbs, ore and techniques with crits that the current player's
// skill makes likelier (each tier's chance scaled by skill / 100, tiers tried from the rarest),
// the qi of a qi card by its level, and the roll that cracks a secret realm's formation.
#include "base/Numeric.h"
#include "data/场景交互单位.h"
#include "framework/方法.h"
#include "rules/当前玩家.h"
#include "rules/概率阶梯.h"

namespace {

void 计算暴击(场景交互单位& 牌, std::string_view 技能, const base::Array<float>& 概率,
              const base::Array<int32_t>& 数量表) {
  const float x = 方法::单例().随机数(0.0f, 1.0f);
  const float s = base::f32(当前玩家属性(技能)) / 100.0f;
  const int32_t 档 = 暴击档位(x, s, 概率);
  if (档 >= 0) {
    牌.暴击 = true;
    牌.数量 = 数量表[档];
    牌.暴击倍数 = 数量表[档];
  } else {
    // The multiple keeps what it was: 1 on a dealt card.
    牌.数量 = 1;
    牌.暴击 = false;
  }
}

}  // namespace

void 场景交互单位::计算药草产量() { 计算暴击(*this, "种植", 药草暴击概率, 药草数量); }

void 场景交互单位::计算矿石产量() { 计算暴击(*this, "采矿", 矿石暴击概率, 矿石数量); }

void 场景交互单位::计算功法数量() { 计算暴击(*this, "智慧", 功法暴击概率, 功法数量); }

void 场景交互单位::计算灵气数量() { 数量 = 灵气数量数组[int64_t{等级} - 1]; }

void 场景交互单位::计算破解几率() {
  阵法破解 = false;
  const float x = 方法::单例().随机数(0.0f, 1.0f);
  破解概率 = base::f32(当前玩家属性("阵法")) / 100.0f * 秘境等级破解几率[int64_t{等级} - 1];
  阵法破解 = x <= 破解概率;
}
