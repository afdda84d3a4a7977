// The map selection: every map of the life, one row each, the current one marked "(选中)". A tap
// on another row makes that map the current one at once (explorations from then on deal on
// it), moves the marker and raises "更新地图"; the panel stays open. Any map of the life can be
// chosen; a row also tells the map's level and, while the map still has lords, shows the
// object "解锁等级". The status bar opens it; any button of the panel itself closes it (the
// rows are not the panel's buttons: they arrive after it was indexed). The choice lives in the
// player record, and the next save written elsewhere stores it.
//
//   UI::单例().打开<地图面板>(地图面板::路径, 1);
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "data/地图.h"
#include "data/玩家.h"
#include "engine/ui/Text.h"
#include "framework/面板.h"

class 地图面板 : public 面板 {
 public:
  static constexpr std::string_view 路径 = "UI/地图/地图面板";
  static constexpr std::string_view 行路径 = "UI/地图/地图文字";
  static constexpr std::array<std::string_view, 1> 随带模板{行路径};
  static constexpr std::string_view 选中 = "(选中)";

  void 点击(const std::string& 名称) override;

  // The current player, taken when the panel starts.
  std::shared_ptr<玩家> wj;
  // The plain name of the map marked as selected, and the row text that carries the marker.
  std::string 地图名称;
  engine::Ref<engine::Text> 当前地图;

 protected:
  void start() override;

 private:
  void 选择地图(const std::shared_ptr<地图>& 图, engine::Ref<engine::Text> 文字);
};
