// The data store: the one place where the static tables, the save data and the current life
// live. `初始化` runs once at start-up (after the title is open): it reads the save store, then
// loads the tables "地图", "怪物", "修为", "道具", "坐骑" in that order. A table that fails stops
// the load with an error naming the table, the row and the attribute; the store then keeps what
// came before and says so through `加载错误`, and the title refuses to begin or resume a life,
// so a half-loaded store is never played or saved. The tables are read-only after loading.
//
//   资源::单例().初始化();
//   if (!资源::单例().可以开始()) show(资源::单例().加载错误());
//   auto& 剑 = 资源::单例().道具字典.at(1).at(100);     // the same record as 道具索引字典.at(100)
#pragma once

#include <memory>
#include <string>

#include "base/dotnet/Dictionary.h"
#include "data/存档数据.h"
#include "data/怪物.h"
#include "data/记录类型.h"
#include "framework/普通单例.h"

class 资源 : public 普通单例<资源> {
 public:
  资源() = default;

  std::shared_ptr<存档数据> 玩家存档;  // every life; set by 初始化, null before
  std::shared_ptr<::玩家> 玩家;        // the life being played; null until one is begun or resumed
  base::Dictionary<int32_t, std::shared_ptr<地图>> 地图字典;
  base::Dictionary<int32_t, std::shared_ptr<怪物>> 怪物字典;
  base::Dictionary<int32_t, std::shared_ptr<修为>> 修为字典;
  // Item kind (种类) to that kind's items by 索引.
  base::Dictionary<int32_t, base::Dictionary<int32_t, std::shared_ptr<道具>>> 道具字典;
  // The same item records by 索引 alone.
  base::Dictionary<int32_t, std::shared_ptr<道具>> 道具索引字典;
  base::Dictionary<int32_t, 坐骑信息> 坐骑字典;

  // Reads the save store, then the five tables. Throws base::DataError at the first failure,
  // which 加载错误 keeps afterwards.
  void 初始化();

  // Empty when the last 初始化 completed; otherwise what stopped it.
  const std::string& 加载错误() const { return m_加载错误; }
  // True once 初始化 has completed without an error: only then may a life be begun or resumed.
  bool 可以开始() const { return m_已加载 && m_加载错误.empty(); }

 private:
  std::string m_加载错误;
  bool m_已加载 = false;
};
