// The map record's own draws: which kind of card comes next, and the power of a monster to meet.
#include "base/Error.h"
#include "base/Format.h"
#include "data/地图.h"
#include "framework/方法.h"

int32_t 地图::判断交互单位() const {
  const float x = 方法::单例().随机数(0.0f, 1.0f);
  const float 概率[] = {药草概率, 矿石概率, 天地灵气概率, 功法概率, 秘境概率, 商人概率, 中立怪概率, 敌对怪概率};
  // The running sum stays in single precision: a draw equal to it picks that kind.
  float 累计 = 0.0f;
  for (int32_t 种类 = 0; 种类 < 8; ++种类) {
    累计 += 概率[种类];
    if (x <= 累计) return 种类;
  }
  return 0;
}

int32_t 地图::地图战力() const {
  try {
    return 方法::单例().随机数(怪物战斗力.view());
  } catch (const base::DataError& e) {
    throw base::DataError(base::format("map {0} ({1}): 怪物战斗力 {2}", 索引, 名称, e.what()));
  }
}
