// A monster species: one row of the monster table, referred to by every monster card.
#pragma once

#include "data/记录类型.h"

class 怪物 {
 public:
  怪物() = default;
  explicit 怪物(base::Uninitialized) {}

  // Sets 战斗力最小值 and 战斗力最大值 from 战斗力范围 "min-max"; throws base::DataError for a
  // malformed range. The tables loader calls it once per row. (记录操作_怪物.cpp)
  void 处理战力范围();
  // One monster power, 战斗力最小值 <= v <= 战斗力最大值: a new draw on every read.
  int32_t 战斗力() const;

  int32_t 索引 = 0;
  base::NullableString 名称;
  base::NullableString 战斗力范围;  // "min-max"
  int32_t 天地灵气 = 0;             // qi reward base
  int64_t 灵石 = 0;                 // stone reward base
  int32_t 战斗力最小值 = 0;
  int32_t 战斗力最大值 = 0;

  static constexpr auto members() {
    return std::tuple{
        base::member("索引", &怪物::索引),
        base::member("名称", &怪物::名称),
        base::member("战斗力范围", &怪物::战斗力范围),
        base::member("天地灵气", &怪物::天地灵气),
        base::member("灵石", &怪物::灵石),
        base::member("战斗力最小值", &怪物::战斗力最小值),
        base::member("战斗力最大值", &怪物::战斗力最大值),
    };
  }
};
