// The unit's derived numbers: full power, the clamped reads of current power and fortune, the
// qi a realm needs and the fortune cap. All of them are single-precision formulas whose results
// saturate at the int32 or int64 range instead of overflowing.
#include <algorithm>

#include "base/Error.h"
#include "base/Numeric.h"
#include "data/单位.h"
#include "data/道具.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "rules/当前玩家.h"
#include "rules/必有.h"

namespace {

// The power an equipped item adds; equipment counts only for the player's own unit.
int64_t 装备战斗力(int32_t 索引) {
  if (索引 == -1) return 0;
  const auto& 背包 = 必有(当前玩家().背包, "玩家.背包");
  return 必有(背包.at(索引), "an equipped item").战斗力;
}

// A stored counter read against its cap in single precision: negative reads 0, above the cap
// reads the cap, and the float is truncated back (so large values come back float-rounded).
int64_t 夹取读数(int64_t 存值, int64_t 上限) {
  if (存值 < 0) return 0;
  return base::saturate_to_int64(std::min(base::f32(存值), base::f32(上限)));
}

// A quotient by talent or luck. An attribute of 0 never comes from character creation, but a
// saved life can hold one; it saturates like every other read instead of turning the infinite
// quotient into a negative number.
int64_t 按属性折算(float 被除数, int32_t 属性值) {
  if (属性值 == 0) return base::kInt32Max;
  return base::floor_to_int32(被除数 / base::f32(属性值));
}

}  // namespace

int64_t 单位::满状态战斗力() const {
  const int64_t 武器战斗力 = 玩家 ? 装备战斗力(武器) : 0;
  const int64_t 功法战斗力 = 玩家 ? 装备战斗力(功法) : 0;
  const int64_t 装备 = base::wrap_add(武器战斗力, 功法战斗力);
  const int32_t* 体质 = 属性 ? 属性->find("体质") : nullptr;
  if (!体质) return 装备;
  const float 份额 = base::f32(base::wrap_mul(基础战斗力, *体质)) / 100.0f;
  return base::wrap_add(装备, base::ceil_to_int32(份额));
}

int64_t 单位::当前战斗力() const {
  const int64_t 上限 = a != 0 ? 基础战斗力 : 满状态战斗力();
  return 夹取读数(_当前战斗力, 上限);
}

void 单位::天地灵气(int64_t value) {
  _天地灵气 = value;
  事件::单例().触发事件(事件目录::判断灵气升级);
}

int64_t 单位::升级所需灵气() const {
  const float 基数 = base::f32(必有(修为, "单位.修为").天地灵气) * 100.0f;
  return 按属性折算(基数, 必有(属性, "单位.属性").at("天赋"));
}

int64_t 单位::鸿运上限() const { return 按属性折算(10000.0f, 必有(属性, "单位.属性").at("运气")); }

int64_t 单位::鸿运进度() const { return 夹取读数(_鸿运进度, 鸿运上限()); }

void 单位::鸿运进度(int64_t value) {
  _鸿运进度 = value;
  事件::单例().触发事件(事件目录::判断灵气升级);
}
