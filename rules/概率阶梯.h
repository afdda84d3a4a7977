// The chance ladders the rules roll on, as functions of the draw. Every ladder compares a
// single-precision draw with "less than or equal" and takes the first row that holds; where a
// running sum is kept it is a float32 sum, so 0.5 + 0.25 is compared as float32 and a draw of
// exactly a row's bound selects that row. The operations draw and then ask these.
//
//   int32_t 档 = 累计概率档位(方法::单例().随机数(0.0f, 1.0f), 怪物等级概率);   // -1: above them all
//   int32_t 等级 = v + 参考等级步进(r);
#pragma once

#include <cstdint>

#include "base/dotnet/Array.h"

// The first index whose running sum of chances reaches x, or -1 when x is above the whole sum.
int32_t 累计概率档位(float x, const base::Array<float>& 概率);

// How many levels a card climbs above its map's reference level: 0 for r ≤ 0.5, up to 6 for
// r > 0.999.
int32_t 参考等级步进(float r);

// The first crit tier whose chance, scaled by the skill s (attribute / 100), reaches x; -1 for
// no crit. The tiers are compared one by one, not summed.
int32_t 暴击档位(float x, float s, const base::Array<float>& 概率);

// Alchemy and forging: the outcome row (0 best … 5 a mistake) for the draw x, the skill s and the
// material's level L, and that row's level change. A level-1 material never falls to row 5.
int32_t 炼制档位(float x, float s, int64_t 材料等级);
int32_t 炼制等级变化(int32_t 档位);
