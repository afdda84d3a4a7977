/*
 * Pure threshold tests: rows are tried in order and the first match wins, so reordering them
 * changes results.
 */
#include "rules/概率阶梯.h"

#include "base/Error.h"
#include "base/Format.h"

int32_t 累计概率档位(float x, const base::Array<float>& 概率) {
  float 累计 = 0.0f;
  for (int32_t i = 0; i < 概率.length(); ++i) {
    // With chances 0.5 and 0.25, a draw of 0.6 misses 0.5 but fits 0.75, giving 1.
    累计 += 概率[i];
    if (x <= 累计) return i;
  }
  return -1;
}

int32_t 参考等级步进(float r) {
  if (r <= 0.5f) return 0;
  if (r <= 0.75f) return 1;
  if (r <= 0.9f) return 2;
  if (r <= 0.98f) return 3;
  if (r <= 0.995f) return 4;
  if (r <= 0.999f) return 5;
  return 6;
}

int32_t 暴击档位(float x, float s, const base::Array<float>& 概率) {
  for (int32_t i = 0; i < 概率.length(); ++i)
    if (x <= s * 概率[i]) return i;
  return -1;
}

int32_t 炼制档位(float x, float s, int64_t 材料等级) {
  if (x <= 0.001f * s) return 0;
  if (x <= 0.005f * s) return 1;
  if (x <= 0.02f * s) return 2;
  if (x <= 0.25f * s) return 3;
  // A level-1 material at x = 0.9, s = 1 stops here, so 炼制等级变化 gives 0, not -1.
  if (x <= 0.5f * s || 材料等级 == 1) return 4;
  return 5;
}

int32_t 炼制等级变化(int32_t 档位) {
  static constexpr int32_t 变化[] = {5, 4, 3, 1, 0, -1};
  if (档位 < 0 || 档位 > 5) throw base::DataError(base::format("no refining outcome {0}", 档位));
  return 变化[档位];
}
