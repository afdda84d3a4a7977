// An explorable map: one row of the map table with its lords. A life's map dictionary refers to
// the table's rows until the save is read back.
#pragma once

#include "data/记录类型.h"

class 地图 {
 public:
  地图();
  explicit 地图(base::Uninitialized) {}

  // The kind (0 to 7) of one encounter card, drawn with the eight chances in field order; a
  // draw above their sum is a herb. (记录操作_地图.cpp)
  int32_t 判断交互单位() const;
  // One monster power from 怪物战斗力 "lo-hi", lo <= v < hi (lo when they are equal). The text
  // is parsed on every read: a malformed one throws base::DataError when monsters are chosen.
  int32_t 地图战力() const;

  int32_t 索引 = 0;
  base::NullableString 名称;
  int32_t 领主 = 0;  // 1: the map has lords
  int32_t 参考等级 = 0;
  base::NullableString 怪物战斗力;  // "lo-hi"
  float 药草概率 = 0;
  float 矿石概率 = 0;
  float 天地灵气概率 = 0;
  float 功法概率 = 0;
  float 秘境概率 = 0;
  float 商人概率 = 0;
  float 中立怪概率 = 0;
  float 敌对怪概率 = 0;
  std::shared_ptr<base::Dictionary<int32_t, 领主信息>> 领主字典;

  static constexpr auto members() {
    return std::tuple{
        base::member("索引", &地图::索引),
        base::member("名称", &地图::名称),
        base::member("领主", &地图::领主),
        base::member("参考等级", &地图::参考等级),
        base::member("怪物战斗力", &地图::怪物战斗力),
        base::member("药草概率", &地图::药草概率),
        base::member("矿石概率", &地图::矿石概率),
        base::member("天地灵气概率", &地图::天地灵气概率),
        base::member("功法概率", &地图::功法概率),
        base::member("秘境概率", &地图::秘境概率),
        base::member("商人概率", &地图::商人概率),
        base::member("中立怪概率", &地图::中立怪概率),
        base::member("敌对怪概率", &地图::敌对怪概率),
        base::member("领主字典", &地图::领主字典),
    };
  }
};
