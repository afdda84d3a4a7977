// The base of every screen. When a panel is attached to the root of its widget tree, its
// wake-up indexes the tree: every widget component of every active object, grouped by the name
// of the object that carries it, and the first object of each name. Screens then reach their
// widgets by name, and every indexed button's press arrives as 点击(the button object's name).
// What was inactive at that moment is not indexed and cannot be found later.
//
//   class 首页 : public 面板 {
//     void 点击(const std::string& 名称) override { if (名称 == "3") 方法::单例().退出游戏(); }
//   };
//   engine::Text* 文本 = 获取组件<engine::Text>("灵石文本");
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "base/Error.h"
#include "engine/core/Component.h"
#include "engine/core/LayoutRect.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Widget.h"
#include "framework/控件节点.h"

// An indexed object: the scene object, its widget node and its layout rectangle. Every object
// of our engine carries a layout rectangle, so 布局() is never null while the object exists.
struct UI对象项 {
  engine::ObjectRef g;
  控件节点 t;

  engine::SceneObject* 对象() const;
  engine::LayoutRect* 布局() const;
};

class 面板 : public engine::Component {
 public:
  // A screen's start fills its widgets; one that fails half way is taken down (and logged)
  // rather than left on screen half built.
  面板() { set_start_failure(StartFailure::DestroyObject); }
  std::string_view kind() const override { return "面板"; }

  // The first component of kind T among those indexed under 名称 that still exists, or null
  // when none is a T. A name that was not indexed is an error.
  template <class T>
  T* 获取组件(std::string_view 名称) const {
    for (const engine::Ref<engine::Component>& c : 组件列表(名称))
      if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }

  // The same for a widget the panel's template promises: base::DataError naming the template,
  // the object and the kind when there is none, so a bad asset ends the handler cleanly.
  template <class T>
  T& 需要组件(std::string_view 名称) const {
    if (T* t = 获取组件<T>(名称)) return *t;
    缺少组件(名称, typeid(T));
  }

  // The first indexed object of that name. A name that was not indexed is an error.
  const UI对象项& 获取对象(std::string_view 名称) const;
  // The indexed object itself, which must still exist.
  engine::SceneObject& 需要对象(std::string_view 名称) const;

  // A press of an indexed button, with the name of the button's object. The base does nothing.
  virtual void 点击(const std::string& 名称) {}

  // The button Escape presses on a panel that builds its close button itself (so none of its
  // template's objects is named for it); null when it has none. The base has none.
  virtual engine::Selectable* 退出按钮() const { return nullptr; }

  // Closes this panel once the panel registered under 接替 is on screen: where frames are drawn
  // as they come, an arriving panel is held back a few frames while its texts and pictures are
  // made, and closing at once would show what lies below meanwhile. Until then this panel
  // stays, inert (its presses go nowhere). At most two seconds.
  void 关闭于接替显示后(std::string 接替);

  // Widget components by object name, in tree order; and the first object of each name.
  std::map<std::string, std::vector<engine::Ref<engine::Component>>, std::less<>> UI组件;
  std::map<std::string, UI对象项, std::less<>> UI对象;
  控件节点 t;             // the panel's own node
  engine::ObjectRef rt;  // the panel's own layout rectangle's object
  engine::ObjectRef g;   // the panel's own object

 protected:
  // Indexes the tree. Screens do their work in start(), never here.
  void awake() final;

  // The two steps of the wake-up: the components of kind T (the widget components, with the
  // button dispatch), then the objects.
  template <class T>
  void 分类子元素();
  void 分类子元素();

 private:
  const std::vector<engine::Ref<engine::Component>>& 组件列表(std::string_view 名称) const;
  [[noreturn]] void 缺少组件(std::string_view 名称, const std::type_info& 类型) const;
  engine::Routine 等待接替(std::string 接替);
  // The panel's object and its active descendants, depth first, a parent before its children.
  std::vector<engine::SceneObject*> 活动子树() const;
};
