// One life, one save slot: the cultivator's unit, spirit stones, the current map and the maps
// of this life, the board of cards and the sealed secret realm, mounts, the backpack and the
// state of gifts. The save data keeps every life under its start time.
#pragma once

#include "data/单位.h"
#include "data/场景交互单位.h"
#include "data/地图.h"
#include "data/记录类型.h"
#include "data/道具.h"

class 玩家 {
 public:
  // A new life from the creation screen's choices: built, registered as the current player and
  // saved, with the player rules.
  玩家(int32_t 性别, base::Array<int32_t> 头像, base::Array<base::NullableString> 基本属性名称,
       std::shared_ptr<base::Dictionary<std::string, int32_t>> 基本属性数值);
  explicit 玩家(base::Uninitialized) {}

  // Overflowed stones read as the largest amount.
  int64_t 灵石() const { return base::read_saturated(_灵石); }
  void 灵石(int64_t value) { _灵石 = value; }

  base::NullableString 保存时间;  // "yyyy/MM/dd"
  base::NullableString 开档时间;  // "yyyy-MM-dd-hh:mm:ss", the slot key

 private:
  int64_t _灵石 = 0;

 public:
  std::shared_ptr<::地图> 地图;
  bool 可探索 = false;
  bool 在秘境 = false;
  base::Array<std::shared_ptr<场景交互单位>> 场景交互单位数组;
  base::Array<std::shared_ptr<场景交互单位>> 破解秘境交互数组;
  std::shared_ptr<::单位> 单位;
  std::shared_ptr<base::Dictionary<int32_t, std::shared_ptr<::地图>>> 地图字典;
  int32_t 解锁坐骑数量 = 0;
  int32_t 当前坐骑 = 0;
  std::shared_ptr<base::Dictionary<int32_t, 坐骑信息>> 坐骑字典;
  std::shared_ptr<base::Dictionary<int32_t, std::shared_ptr<道具>>> 背包;
  std::shared_ptr<base::Dictionary<std::string, int32_t>> 礼包领取状态;
  std::shared_ptr<base::Dictionary<std::string, int32_t>> 礼包领取时间;
  bool 每日礼包 = false;
  bool 新手礼包 = false;

  static constexpr auto members() {
    using base::Access;
    return std::tuple{
        base::member("保存时间", &玩家::保存时间),
        base::member("开档时间", &玩家::开档时间),
        base::member("_灵石", &玩家::_灵石, Access::Private),
        base::member("地图", &玩家::地图),
        base::member("可探索", &玩家::可探索),
        base::member("在秘境", &玩家::在秘境),
        base::member("场景交互单位数组", &玩家::场景交互单位数组),
        base::member("破解秘境交互数组", &玩家::破解秘境交互数组),
        base::member("单位", &玩家::单位),
        base::member("地图字典", &玩家::地图字典),
        base::member("解锁坐骑数量", &玩家::解锁坐骑数量),
        base::member("当前坐骑", &玩家::当前坐骑),
        base::member("坐骑字典", &玩家::坐骑字典),
        base::member("背包", &玩家::背包),
        base::member("礼包领取状态", &玩家::礼包领取状态),
        base::member("礼包领取时间", &玩家::礼包领取时间),
        base::member("每日礼包", &玩家::每日礼包),
        base::member("新手礼包", &玩家::新手礼包),
    };
  }
};
