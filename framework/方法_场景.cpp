// The widget and scene helpers of the utility service: emptying a list before it is rebuilt,
// switching scenes across frames, and turning an element to point along a vector.
#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "framework/方法.h"

void 方法::清理(engine::ObjectRef t, int32_t v) {
  engine::World& 世界 = world();
  engine::SceneObject* 节点 = 世界.get(t);
  if (!节点) return;
  // Destruction waits for the end of the frame, so the children counted now are the ones the
  // loop visits, whatever the callers add meanwhile.
  const std::vector<engine::ObjectRef> 子节点 = 节点->children();
  for (engine::ObjectRef 子 : 子节点) {
    if (v == 0) {
      世界.destroy(子);
      continue;
    }
    if (engine::SceneObject* 子对象 = 世界.get(子)) {
      const std::vector<engine::ObjectRef> 孙节点 = 子对象->children();
      for (engine::ObjectRef 孙 : 孙节点) 世界.destroy(孙);
    }
  }
}

void 方法::切换场景(std::string_view 场景, std::function<void()> 事件) {
  if (!事件) throw std::invalid_argument("方法.切换场景 needs a callback");
  start_routine(切换场景携程(std::string(场景), std::move(事件)));
}

engine::Routine 方法::切换场景携程(std::string 场景, std::function<void()> 事件) {
  engine::Signal 完成 = engine::Engine::current().scenes().load(场景);
  co_await engine::wait_for(完成);
  事件();
}

void 方法::计算旋转角度(engine::ObjectRef 旋转元素, engine::Vec2 指向位置) {
  engine::World& 世界 = world();
  engine::SceneObject* 元素 = 世界.get(旋转元素);
  if (!元素) return;
  // The shortest turn of "up" onto the vector is a turn about the screen's axis; a zero vector
  // leaves the element upright.
  float 目标 = 0;
  if (指向位置.x != 0 || 指向位置.y != 0) {
    const double 横 = 指向位置.x == 0 ? 0.0 : -static_cast<double>(指向位置.x);  // no -0: down is +180
    目标 = static_cast<float>(std::atan2(横, static_cast<double>(指向位置.y)) * 180.0 / 3.14159265358979323846);
  }
  float 上级 = 0;
  for (engine::SceneObject* p = 元素->parent_object(); p; p = p->parent_object()) 上级 += p->rect().rotation;
  元素->rect().rotation = 目标 - 上级;
}
