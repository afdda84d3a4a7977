/*
 * Walks the active tree once at wake-up and fills two maps keyed by object name, which the lookups
 * then read without walking it again. The maps hold handles, so an entry can outlast its object: a
 * name found in the index does not prove that the widget still exists.
 */
#include "framework/面板.h"

#include "base/Format.h"
#include "engine/core/Require.h"
#include "engine/ui/Button.h"
#include "framework/声音名.h"
#include "framework/音效.h"

engine::SceneObject* UI对象项::对象() const { return engine::World::current().get(g); }

engine::LayoutRect* UI对象项::布局() const {
  engine::SceneObject* o = 对象();
  return o ? &o->rect() : nullptr;
}

std::vector<engine::SceneObject*> 面板::活动子树() const {
  std::vector<engine::SceneObject*> 结果;
  std::vector<engine::SceneObject*> 栈{&object()};
  while (!栈.empty()) {
    engine::SceneObject* o = 栈.back();
    栈.pop_back();
    if (!o->active_self()) continue;  // and nothing below it
    结果.push_back(o);
    const auto& 子 = o->children();
    // Pushed in reverse so that the first child is popped first: children A, B go on as B, A, and
    // A's whole subtree comes out before B.
    for (auto it = 子.rbegin(); it != 子.rend(); ++it)
      if (engine::SceneObject* c = world().get(*it)) 栈.push_back(c);
  }
  return 结果;
}

template <class T>
void 面板::分类子元素() {
  engine::Ref<面板> 自己(this);
  for (engine::SceneObject* o : 活动子树()) {
    for (engine::Component* c : o->components()) {
      auto* w = dynamic_cast<T*>(c);
      if (!w) continue;
      UI组件[o->name()].emplace_back(w);
      if (auto* 按钮 = dynamic_cast<engine::Button*>(w)) {
        // The handle, not the panel itself: a button that outlives its panel calls nothing.
        按钮->on_click().add([自己, 名称 = o->name()] {
          // The sound comes before 点击, so a handler that throws does not suppress it.
          if (面板* p = 自己.get()) {
            音效::提示(声音名::按钮);
            p->点击(名称);
          }
        });
      }
    }
  }
}

void 面板::分类子元素() {
  // try_emplace leaves an existing entry alone, so of two objects sharing a name the earlier in
  // tree order stays.
  for (engine::SceneObject* o : 活动子树()) UI对象.try_emplace(o->name(), UI对象项{o->ref(), 控件节点{o->ref()}});
}

void 面板::awake() {
  g = object_ref();
  t = 控件节点{g};
  rt = g;
  分类子元素<engine::Widget>();
  分类子元素();
}

const std::vector<engine::Ref<engine::Component>>& 面板::组件列表(std::string_view 名称) const {
  auto it = UI组件.find(名称);
  if (it == UI组件.end())
    throw base::DataError(base::format("{0}: no widget named \"{1}\"", engine::describe_object(object()), 名称));
  return it->second;
}

// 组件列表 has already rejected names without widgets, so 需要组件 gets here when those indexed are of
// other kinds or destroyed.
void 面板::缺少组件(std::string_view 名称, const std::type_info& 类型) const {
  auto it = UI对象.find(名称);
  if (engine::SceneObject* o = it != UI对象.end() ? it->second.对象() : nullptr) engine::throw_missing_component(*o, 类型);
  throw base::DataError(base::format("{0}: no {1} named \"{2}\"", engine::describe_object(object()),
                                     engine::component_kind_name(类型), 名称));
}

engine::SceneObject& 面板::需要对象(std::string_view 名称) const {
  if (engine::SceneObject* o = 获取对象(名称).对象()) return *o;
  throw base::DataError(base::format("{0}: the object \"{1}\" has been destroyed", engine::describe_object(object()), 名称));
}

const UI对象项& 面板::获取对象(std::string_view 名称) const {
  auto it = UI对象.find(名称);
  if (it == UI对象.end())
    throw base::DataError(base::format("{0}: no object named \"{1}\"", engine::describe_object(object()), 名称));
  return it->second;
}
