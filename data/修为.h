// A cultivation realm: one row of the realm table, and the realm a unit stands in (a unit refers
// to its table row until the save is read back, which gives it a copy of its own).
#pragma once

#include "data/记录类型.h"

class 修为 {
 public:
  修为() = default;
  explicit 修为(base::Uninitialized) {}

  int32_t 索引 = 0;
  base::NullableString 名称;
  int64_t 天地灵气 = 0;  // base qi needed to reach the next realm
  int64_t 战斗力 = 0;    // power granted on entering
  int64_t 年龄 = 0;      // lifespan granted on entering, in years

  static constexpr auto members() {
    return std::tuple{
        base::member("索引", &修为::索引),
        base::member("名称", &修为::名称),
        base::member("天地灵气", &修为::天地灵气),
        base::member("战斗力", &修为::战斗力),
        base::member("年龄", &修为::年龄),
    };
  }
};
