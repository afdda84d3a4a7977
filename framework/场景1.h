// The consent scene's object: it carries the scene's two buttons, "同意" (agree: load the scene
// "首页", where the game starts) and "拒绝" (refuse: quit). It binds them itself when it wakes
// up, as a scene's own wiring, so no other code calls these two.
#pragma once

#include <string_view>

#include "engine/core/Component.h"

class 场景1 : public engine::Component {
 public:
  场景1() { set_wants_update(false); }
  std::string_view kind() const override { return "场景1"; }

  void 同意();
  void 拒绝();

 protected:
  void awake() override;
};
