#include "framework/监听.h"

接收者 接收者::组件(const engine::Component& 组件) {
  接收者 r;
  r._种类 = 种类::组件;
  r._世界 = &组件.world();
  r._组件 = 组件.id();
  return r;
}

接收者 接收者::记录(std::weak_ptr<const void> 记录) {
  接收者 r;
  r._种类 = 种类::记录;
  r._记录 = std::move(记录);
  return r;
}

bool 接收者::存在() const {
  switch (_种类) {
    case 种类::无:
      return true;
    case 种类::组件: {
      engine::Component* c = _世界->get(_组件);
      // A panel being closed still exists until the frame ends, but it is no longer on screen
      // for the player: its redraws must not run.
      return c && !c->object().destroy_pending();
    }
    case 种类::记录:
      return !_记录.expired();
  }
  return false;
}

bool operator==(const 接收者& a, const 接收者& b) {
  if (a._种类 != b._种类) return false;
  switch (a._种类) {
    case 接收者::种类::无:
      return true;
    case 接收者::种类::组件:
      return a._世界 == b._世界 && a._组件 == b._组件;
    case 接收者::种类::记录:
      return !a._记录.owner_before(b._记录) && !b._记录.owner_before(a._记录);
  }
  return false;
}
