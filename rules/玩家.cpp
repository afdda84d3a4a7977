// A new life. The order matters: the record is the current player before its unit is built
// (the starting kit goes into this backpack), its first board is dealt before it has a start
// time, and it is saved only once it is in the save data under that time.
#include "base/Error.h"
#include "data/存档.h"
#include "data/玩家.h"
#include "data/资源.h"
#include "framework/方法.h"
#include "framework/方法_序列化.h"
#include "rules/必有.h"

玩家::玩家()
    : 地图字典(std::make_shared<base::Dictionary<int32_t, std::shared_ptr<::地图>>>()),
      坐骑字典(std::make_shared<base::Dictionary<int32_t, 坐骑信息>>()),
      背包(std::make_shared<base::Dictionary<int32_t, std::shared_ptr<道具>>>()),
      礼包领取状态(std::make_shared<base::Dictionary<std::string, int32_t>>()),
      礼包领取时间(std::make_shared<base::Dictionary<std::string, int32_t>>()) {}

std::shared_ptr<玩家> 玩家::新建(int32_t 性别, base::Array<int32_t> 头像,
                                 const base::Array<base::NullableString>& 基本属性名称,
                                 const base::Dictionary<std::string, int32_t>& 基本属性数值) {
  auto 新 = std::make_shared<玩家>();
  资源::单例().玩家 = 新;
  新->地图 = nullptr;
  新->_灵石 = 0;
  新->单位 = std::make_shared<::单位>();
  新->单位->初始化玩家单位(性别, std::move(头像), 基本属性名称, 基本属性数值);
  新->单位->当前战斗力(新->单位->满状态战斗力());
  新->初始化地图数据();
  新->初始化坐骑数据();
  新->场景交互单位数组 = base::Array<std::shared_ptr<场景交互单位>>(15);
  新->刷新场景交互单位();
  新->更新开档时间();
  新->更新保存时间();
  新->初始化礼包状态();
  必有(资源::单例().玩家存档, "资源.玩家存档").添加存档(新);
  存档::单例().存储数据存档();
  return 新;
}

void 玩家::初始化地图数据() {
  // Copies, not the table's rows: beating a lord removes it from this life's map only.
  for (auto [索引, 记录] : 资源::单例().地图字典) 地图字典->add(索引, 方法::深拷贝(记录));
  地图 = 地图字典->at(0);
}

void 玩家::初始化坐骑数据() {
  解锁坐骑数量 = 1;
  当前坐骑 = 0;
  for (auto [索引, 信息] : 资源::单例().坐骑字典) 坐骑字典->add(索引, 信息);
}

void 玩家::初始化礼包状态() {
  for (const char* 礼包码 : {"kwpt351", "kwpt352", "kwpt353", "kwpt354", "kwpt355", "kwpt356", "kwpt357", "kwpt358"})
    礼包领取状态->add(礼包码, 0);
  每日礼包 = true;
  新手礼包 = true;
}

void 玩家::更新开档时间() { 开档时间 = 方法::单例().当前时间("yyyy-MM-dd-hh:mm:ss"); }

void 玩家::更新保存时间() { 保存时间 = 方法::单例().当前时间("yyyy/MM/dd"); }

const 坐骑信息& 玩家::坐骑() const { return 必有(坐骑字典, "玩家.坐骑字典").at(当前坐骑); }
