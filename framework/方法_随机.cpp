// The random draws of the utility service. Every draw goes through the engine's one generator,
// whose integer draw leaves out its upper bound and whose float draw can give both ends; the
// game's own conventions are built on top of that here and nowhere else.
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/Format.h"
#include "base/Numeric.h"
#include "base/Text.h"
#include "engine/runtime/Engine.h"
#include "framework/方法.h"

namespace {

engine::Random& 生成器() { return engine::Engine::current().random(); }

// A uniform integer in [a, b], both ends included, for every pair the int32 range allows: the
// generator's upper bound is exclusive, so b = 2147483647 is drawn one step lower and shifted.
int32_t 闭区间(int32_t a, int32_t b) {
  if (b <= a) return a;
  if (b < base::kInt32Max) return 生成器().uniform_int(a, b + 1);
  if (a > base::kInt32Min) return 生成器().uniform_int(a - 1, b) + 1;
  return static_cast<int32_t>(生成器().next_u32());
}

}  // namespace

方法::范围 方法::解析范围(std::string_view s) {
  // Only the first two pieces count ("5-8-9" is 5 to 8), as the tables have always been read.
  std::vector<std::string> 片段 = base::split(s, '-');
  if (片段.size() < 2)
    throw base::DataError(base::format("\"{0}\" is not a range of the form min-max", s));
  std::optional<int32_t> 下 = base::parse_int32(片段[0]);
  std::optional<int32_t> 上 = base::parse_int32(片段[1]);
  if (!下 || !上)
    throw base::DataError(base::format("\"{0}\" is not a range of two decimal 32-bit integers", s));
  return {*下, *上};
}

int32_t 方法::随机数(int32_t 最小值, int32_t 最大值) { return 闭区间(最小值, 最大值); }

float 方法::随机数(float 最小值, float 最大值) { return 生成器().uniform_float(最小值, 最大值); }

int32_t 方法::随机数(std::string_view 怪物战斗力) {
  范围 r = 解析范围(怪物战斗力);
  return 生成器().uniform_int(r.下限, r.上限);
}

int32_t 方法::切割属性(std::string_view s) {
  范围 r = 解析范围(s);
  return 闭区间(r.下限, r.上限);
}

bool 方法::命中(int32_t v, int32_t v1, int32_t v2) { return 闭区间(v1, v2) < v; }

bool 方法::命中(float v, float v1, float v2) { return 生成器().uniform_float(v1, v2) <= v; }

engine::Color 方法::随机颜色() {
  // Red, then green, then blue: the order of the draws is part of a seeded run.
  float r = 随机数(0.0f, 1.0f);
  float g = 随机数(0.0f, 1.0f);
  float b = 随机数(0.0f, 1.0f);
  return {r, g, b, 1.0f};
}
