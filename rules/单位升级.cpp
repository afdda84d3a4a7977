// Cultivation and ageing. A realm advance spends the qi the old realm needed, grants the new
// realm's power and lifespan and writes the save; spending the qi goes through the qi setter, so
// its event can climb the next realm before this advance has raised its own redraws. Each
// nested advance therefore finishes its events and its save before the outer one goes on.
#include "base/Numeric.h"
#include "data/存档.h"
#include "data/单位.h"
#include "data/资源.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "rules/必有.h"

namespace {
constexpr int32_t 最高修为 = 90;
}  // namespace

void 单位::判断是否可升级() {
  if (必有(修为, "单位.修为").索引 >= 最高修为) return;
  if (_天地灵气 >= 升级所需灵气()) 升级();
}

void 单位::升级() {
  const int32_t 下一境界 = base::wrap_add32(必有(修为, "单位.修为").索引, 1);
  const int64_t 所需 = 升级所需灵气();
  if (下一境界 > 最高修为) return;
  修为 = 资源::单例().修为字典.at(下一境界);
  const ::修为& 新境界 = 必有(修为, "修为字典");
  // Read before the base power grows: the damage already taken stays taken.
  const int64_t 当前 = 当前战斗力();
  _当前战斗力 = base::wrap_add(当前, 新境界.战斗力);
  基础战斗力 = base::wrap_add(基础战斗力, 新境界.战斗力);
  寿命上限 = base::wrap_add(寿命上限, base::wrap_mul(新境界.年龄, 12));
  天地灵气(base::wrap_sub(_天地灵气, 所需));
  事件& 中心 = 事件::单例();
  中心.触发事件(事件目录::更新灵气);
  中心.触发事件(事件目录::更新战力);
  中心.触发事件(事件目录::更新寿命);
  中心.触发事件(事件目录::更新修为);
  存档::单例().存储数据存档();
}

void 单位::寿命增加(int32_t v) {
  当前寿命 = base::wrap_add(当前寿命, v);
  事件::单例().触发事件(事件目录::更新寿命);
  // From the clamped progress, so a full bar stays full.
  鸿运进度(base::wrap_add(鸿运进度(), 1));
  事件::单例().触发事件(事件目录::更新鸿运);
}
