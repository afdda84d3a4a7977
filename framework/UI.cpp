#include "framework/UI.h"

#include "base/Format.h"
#include "engine/runtime/Engine.h"
#include "engine/assets/AssetStore.h"
#include "engine/ui/Placement.h"
#include "engine/ui/Preparing.h"
#include "framework/方法.h"
#include "framework/首页.h"

UI::UI() {
  engine::World& 世界 = engine::Engine::current().world();
  画布 = 方法::单例().加载<engine::SceneObject>("画布");
  engine::SceneObject* 画布对象 = 世界.get(画布);
  if (!画布对象) throw base::DataError("no canvas: the asset \"画布\" is missing or not a template");
  for (int i = 0; i < 层数; ++i) {
    engine::SceneObject* 层 = 画布对象->find_child(层级名称[i]);
    if (!层) {
      世界.destroy_immediate(画布);
      throw base::DataError(base::format("the canvas \"画布\" has no layer \"{0}\"", 层级名称[i]));
    }
    层级[i] = 层->ref();
  }
}

面板* UI::已登记(std::string_view 名称) {
  auto it = 面板字典.find(名称);
  if (it == 面板字典.end()) return nullptr;
  面板* p = it->second.get();
  // A panel destroyed behind the manager's back (a scene load) is no longer open.
  if (!p) 面板字典.erase(it);
  return p;
}

void UI::检查层级(int 父级索引) const {
  if (父级索引 < 0 || 父级索引 >= 层数)
    throw base::DataError(base::format("no layer {0}: the canvas has layers 0 to {1}", 父级索引, 层数 - 1));
}

void UI::预备(std::string_view 模板) { 方法::单例().预备(模板); }

void UI::打开资产(std::string 名称, int 父级索引, 挂载 挂上, std::function<void(面板*)> 回调) {
  _加载中[名称];
  try {
    方法::单例().加载<engine::SceneObject>(
        名称, [this, 名称, 父级索引, 挂上 = std::move(挂上), 回调 = std::move(回调)](engine::ObjectRef 对象) {
          到达(名称, 父级索引, 对象, 挂上, 回调);
        });
  } catch (...) {
    _加载中.erase(名称);  // a refused path: the next open may try again
    throw;
  }
}

void UI::到达(const std::string& 名称, int 父级索引, engine::ObjectRef 对象, const 挂载& 挂上,
              const std::function<void(面板*)>& 回调) {
  std::vector<std::function<void(面板*)>> 等待者;
  if (auto it = _加载中.find(名称); it != _加载中.end()) {
    等待者 = std::move(it->second);
    _加载中.erase(it);
  }
  engine::World& 世界 = engine::Engine::current().world();
  engine::SceneObject* o = 世界.get(对象);
  if (!o) throw base::DataError(base::format("cannot open the panel \"{0}\": no such template", 名称));
  engine::SceneObject* 层 = 世界.get(层级[父级索引]);
  if (!层) {
    世界.destroy_immediate(对象);
    throw base::DataError(base::format("cannot open the panel \"{0}\": the canvas is gone", 名称));
  }
  engine::place_under(*o, 层->ref(), {0, 0});
  // Where frames are drawn as they come (a window), the panel shows once the renderer has made
  // its texts and copies over the next frames, so its first frame on screen is no slower than
  // the rest; it is registered and started meanwhile as any other.
  if (engine::Engine::current().assets().preparer()) o->add_component<engine::Preparing>();
  engine::LayoutRect& r = o->rect();
  r.set_offset_max({0, 0});
  r.set_offset_min({0, 0});
  面板* p = nullptr;
  try {
    p = 挂上(*o);  // the panel's wake-up indexes the tree here
    if (回调) 回调(p);
  } catch (...) {
    // A panel whose set-up failed half way is not left on screen unregistered.
    世界.destroy_immediate(对象);
    throw;
  }
  o->set_name(名称);
  面板字典[名称] = engine::Ref<面板>(p);
  for (const auto& 等待 : 等待者) 等待(p);
}

void UI::关闭(std::string_view 名称) {
  auto it = 面板字典.find(名称);
  if (it == 面板字典.end()) return;
  if (面板* p = it->second.get()) engine::Engine::current().world().destroy(p->object_ref());
  面板字典.erase(it);
}

void UI::关闭所有() {
  engine::World& 世界 = engine::Engine::current().world();
  for (auto& [名称, 引用] : 面板字典)
    if (面板* p = 引用.get()) 世界.destroy(p->object_ref());
  面板字典.clear();
  打开<首页>("UI/首页/首页", 0);
}
