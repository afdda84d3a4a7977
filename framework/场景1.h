// The consent scene's object: it carries the scene's two buttons, "同意" (agree: load the scene
// "首页", where the game starts) and "拒绝" (refuse: quit). It binds them itself when it wakes
// up, as a scene's own wiring, so no other code calls these two. Agreeing is kept in the
// preferences, so that the player is asked once per data directory; refusing keeps nothing, so
// the next start asks again.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/runtime/Preferences.h"

// The preference that holds the agreement: the integer 1 once the player agreed. Anything else
// (absent, another value, a line lost to a damaged file) asks again.
inline constexpr std::string_view 同意协议键 = "同意协议";

bool 已同意协议(const engine::Preferences& 偏好);

class 场景1 : public engine::Component {
 public:
  场景1() { set_wants_update(false); }
  std::string_view kind() const override { return "场景1"; }

  void 同意();
  void 拒绝();

 protected:
  void awake() override;
};
