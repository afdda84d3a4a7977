#include "framework/对象池.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/方法.h"

namespace {

engine::World& 世界() { return engine::World::current(); }

// An object that can still be used past this frame: alive and not queued for destruction.
engine::SceneObject* 可用(engine::ObjectRef ref) {
  engine::SceneObject* o = 世界().get(ref);
  return o && !o->destroy_pending() ? o : nullptr;
}

}  // namespace

对象池数据::对象池数据(engine::ObjectRef 对象, engine::ObjectRef 对象池) {
  engine::SceneObject* o = 世界().get(对象);
  父元素 = 世界().create(o ? o->name() : std::string(), 对象池);
  存入(对象);
}

void 对象池数据::存入(engine::ObjectRef 对象) {
  engine::SceneObject* o = 可用(对象);
  if (!o) return;
  列表.push_back(对象);
  o->set_parent(父元素);
  o->set_active(false);
}

engine::ObjectRef 对象池数据::取出() {
  丢弃失效();
  if (列表.empty()) return {};
  engine::ObjectRef 对象 = 列表.front();
  列表.pop_front();
  engine::SceneObject* o = 世界().get(对象);
  o->set_active(true);
  o->set_parent({});
  return 对象;
}

bool 对象池数据::有对象() {
  丢弃失效();
  return !列表.empty();
}

bool 对象池数据::容器存在() const { return 可用(父元素) != nullptr; }

void 对象池数据::丢弃失效() {
  // A parked object is only reachable through the pool, but a caller that kept its handle may
  // still have destroyed it; handing that out would give the caller nothing to place.
  while (!列表.empty() && !可用(列表.front())) 列表.pop_front();
}

void 对象池::存入对象(std::string_view 名称, engine::ObjectRef 对象) {
  if (!可用(对象)) return;
  丢弃失效的池();
  if (!可用(对象容器)) 对象容器 = 世界().create("对象池");
  if (auto it = 对象字典.find(名称); it != 对象字典.end()) {
    it->second.存入(对象);
    return;
  }
  对象字典.emplace(std::string(名称), 对象池数据(对象, 对象容器));
}

void 对象池::取出对象(std::string_view 名称, std::function<void(engine::ObjectRef)> 事件) {
  if (对象池数据* 池 = 可取的池(名称)) {
    事件(池->取出());
    return;
  }
  方法::单例().加载<engine::SceneObject>(名称, [名字 = std::string(名称), 事件 = std::move(事件)](engine::ObjectRef 对象) {
    if (engine::SceneObject* o = 世界().get(对象)) o->set_name(名字);
    事件(对象);
  });
}

engine::ObjectRef 对象池::取出对象(std::string_view 名称) {
  if (对象池数据* 池 = 可取的池(名称)) return 池->取出();
  return 方法::单例().加载<engine::SceneObject>(名称);
}

对象池数据* 对象池::可取的池(std::string_view 名称) {
  丢弃失效的池();
  auto it = 对象字典.find(名称);
  if (it == 对象字典.end() || !it->second.有对象()) return nullptr;
  return &it->second;
}

void 对象池::丢弃失效的池() {
  // A scene load destroys "对象池" with every container and parked object; the names stay
  // listed here until now.
  std::erase_if(对象字典, [](const auto& 项) { return !项.second.容器存在(); });
}
