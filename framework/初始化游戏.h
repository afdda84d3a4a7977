// The start-up object of the scene "首页": when it wakes up, it starts the game through the
// utility service, whose first use creates the service object "方法" that outlives the scene.
#pragma once

#include <string_view>

#include "engine/core/Component.h"

class 初始化游戏 : public engine::Component {
 public:
  初始化游戏() { set_wants_update(false); }
  std::string_view kind() const override { return "初始化游戏"; }

 protected:
  void awake() override;
};
