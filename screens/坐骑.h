// The mounts: every mount of the life, one row each, in the order of the life's own mount table.
// Mounts unlock one at a time in that order, each bought with spirit stones or earned by
// watching an advert (price -1); any unlocked mount can be ridden, and the ridden one's chance
// is what fleeing on the home board rolls against from the next flee on. A row's button rides,
// buys or asks for the advert; its label says which. The panel listens for the advert's reward
// ("坐骑解锁") from its start until its first unlock, so one opening unlocks at most one mount
// through that event, and until it closes. The status bar opens it; any button of the panel
// itself closes it (the rows arrive after it was indexed). The panel writes no save: the
// advert service saves an advert's unlock, the next save written elsewhere a purchase or a
// change of mount.
//
// A life read back from a damaged or foreign save may have gaps in its mount keys, a ridden key
// that is not in the table, or prices below -1: the rows that can be shown are shown, and a
// mount with such a price can be neither bought nor earned.
//
//   UI::单例().打开<坐骑>(坐骑::路径, 1);
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/玩家.h"
#include "data/记录类型.h"
#include "framework/面板.h"

class 坐骑 : public 面板 {
 public:
  static constexpr std::string_view 路径 = "UI/坐骑/坐骑";
  static constexpr std::string_view 行路径 = "UI/坐骑/坐骑种类";
  static constexpr std::array<std::string_view, 1> 随带模板{行路径};

  // The row's description: the name, "　逃跑成功率", the chance as a whole percentage,
  // "\n\n价格：" and the price ("广告" for an advert mount, else "{0}灵石").
  static std::string 介绍(const 坐骑信息& 信息);

  void 点击(const std::string& 名称) override;
  // Rebuilds every row from the life's mount table.
  void 更新坐骑列表();
  // Unlocks the next mount (listed as unlocked, not ridden) and stops listening for the advert.
  void 解锁新的坐骑();

  // The current player, taken when the panel starts.
  std::shared_ptr<玩家> wj;

 protected:
  void start() override;
  void on_destroy() override;

 private:
  // What a press on mount k's button does: ride it, buy it, or ask for its advert.
  void 行动(int32_t k, engine::ObjectRef 按钮 = {});
  void 退订();
};
