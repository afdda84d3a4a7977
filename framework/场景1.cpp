/*
 * Binds both buttons by name on waking; agreeing stores 1, the value 已同意协议 tests for, before it
 * asks for the next scene, while refusing quits without writing anything.
 */
#include "framework/场景1.h"

#include "base/Error.h"
#include "base/Format.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "framework/修仙游戏.h"
#include "framework/方法.h"

void 场景1::awake() {
  engine::Ref<场景1> 自己(this);
  auto 绑定 = [&](std::string_view 名称, void (场景1::*操作)()) {
    engine::Button* 按钮 = nullptr;
    world().visit(object_ref(), [&](engine::SceneObject& o) {
      if (!按钮 && o.name() == 名称) 按钮 = o.get_component<engine::Button>();
    });
    if (!按钮) throw base::DataError(base::format("the consent scene has no button \"{0}\"", 名称));
    // The handler keeps a Ref instead of this, so a click that comes after the component is gone
    // does nothing.
    按钮->on_click().add([自己, 操作] {
      if (场景1* s = 自己.get()) (s->*操作)();
    });
  };
  绑定("同意", &场景1::同意);
  绑定("拒绝", &场景1::拒绝);
}

bool 已同意协议(const engine::Preferences& 偏好) { return 偏好.get_int(同意协议键, 0) == 1; }

void 场景1::同意() {
  engine::Engine& e = engine::Engine::current();
  e.preferences().set_int(同意协议键, 1);
  e.scenes().load(首页场景);
}

void 场景1::拒绝() { 方法::单例().退出游戏(); }
