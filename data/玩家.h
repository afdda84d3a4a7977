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
  // Empty dictionaries and nothing else: not yet a life (新建 makes one).
  玩家();
  explicit 玩家(base::Uninitialized) {}

  // ---- The player rules (rules/玩家*.cpp) ----

  // A new life from the creation screen's choices. It becomes the current player (资源.玩家)
  // before its unit is built, deals its first board, takes its start time as its slot key (with
  // a suffix when that key is taken), goes into the save data and is saved. A shared record
  // cannot hand itself out from its own constructor, so this is the constructor's work.
  static std::shared_ptr<玩家> 新建(int32_t 性别, base::Array<int32_t> 头像,
                                    const base::Array<base::NullableString>& 基本属性名称,
                                    const base::Dictionary<std::string, int32_t>& 基本属性数值);
  // The steps of a new life.
  void 初始化礼包状态();
  void 初始化坐骑数据();
  // This life's own copies of the map table's maps, and map 0 as the current one.
  void 初始化地图数据();
  void 更新保存时间();
  void 更新开档时间();

  // The mount in use: (name, price, escape chance).
  const 坐骑信息& 坐骑() const;

  // A new board: a lord on half the deals of a map with lords, else fifteen cards; a hostile
  // monster clears the board and stands alone at position 4.
  void 刷新场景交互单位();
  // A neutral monster blocks the cards 3, 6, 9 and 12 positions before it.
  void 更新场景交互单位状态();
  // v plus a random step of 0 to 6 levels.
  int32_t 更新参考等级(int32_t v);
  void 刷出领主单位();
  // 操作类型 0 puts v pieces of item 道具索引 in (a technique or weapon gains experience);
  // any other code takes one piece out.
  void 道具出入背包(int32_t 操作类型, int32_t 道具索引, int32_t v);
  // Seals a secret realm of level v: fifteen copies of one herb, ore, qi or technique card.
  void 初始化秘境副本(int32_t v);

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
