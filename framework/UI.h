// The UI manager: owns the canvas (the asset "画布") with its five layers, opens panels by asset
// path onto a layer, remembers the open ones under that path, and closes one or all of them. A
// panel arrives in a later frame: 打开 returns at once, and the panel is attached, handed to the
// callback, named after its path and registered when its asset has loaded; its start handler
// runs after that. Main thread only; reach it through UI::单例().
//
//   UI::单例().打开<弹框>("UI/弹框/弹框", 1, [](弹框* 框) { 框->初始化弹框(...); });
//   if (转世* 列表 = UI::单例().调用<转世>("UI/首页/转世")) 列表->更新存档列表();
//   UI::单例().关闭("UI/弹框/弹框");
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/Error.h"
#include "engine/core/Handle.h"
#include "framework/普通单例.h"
#include "framework/面板.h"

class UI : public 普通单例<UI> {
 public:
  static constexpr int 层数 = 5;

  // Instantiates the canvas and finds its layers; throws base::DataError when the canvas asset
  // or one of its layers is missing.
  UI();

  // Opens the panel class T from the asset at 名称 on layer 父级索引 (0 "底层" … 4 "弹层").
  // Already open: 事件 runs at once with the open panel (null if it is not a T), which keeps its
  // layer. Still loading from an earlier 打开: 事件 runs with that panel once it is registered,
  // and no second copy is made. An asset that does not exist is an error in the frame it would
  // have arrived, and nothing is registered.
  template <class T>
  void 打开(std::string_view 名称, int 父级索引, std::function<void(T*)> 事件 = {}) {
    static_assert(std::is_base_of_v<面板, T>, "a panel class derives from 面板");
    if (面板* 已开 = 已登记(名称)) {
      if (事件) 事件(dynamic_cast<T*>(已开));
      return;
    }
    std::function<void(面板*)> 回调;
    if (事件) 回调 = [事件](面板* p) { 事件(dynamic_cast<T*>(p)); };
    if (auto it = _加载中.find(名称); it != _加载中.end()) {
      if (回调) it->second.push_back(std::move(回调));
      return;
    }
    检查层级(父级索引);
    // A panel that builds rows from templates of its own names them in 随带模板.
    if constexpr (requires { T::随带模板; })
      for (std::string_view 模板 : T::随带模板) 预备(模板);
    打开资产(std::string(名称), 父级索引, [](engine::SceneObject& o) -> 面板* { return o.add_component<T>(); },
             std::move(回调));
  }

  // Closes the panel registered under 名称 (its object goes at the end of the frame); a name
  // that is not open is ignored.
  void 关闭(std::string_view 名称);

  // The open panel registered under 名称 if it is a T, else null.
  template <class T>
  T* 调用(std::string_view 名称) {
    return dynamic_cast<T*>(已登记(名称));
  }

  // Closes every registered panel and opens a new title. What was never registered (the version
  // label, flying icons) stays.
  void 关闭所有();

  // Open panels by the name they were opened under.
  std::map<std::string, engine::Ref<面板>, std::less<>> 面板字典;
  engine::ObjectRef 画布;
  std::array<engine::ObjectRef, 层数> 层级;

 private:
  using 挂载 = std::function<面板*(engine::SceneObject&)>;

  面板* 已登记(std::string_view 名称);
  void 检查层级(int 父级索引) const;
  void 预备(std::string_view 模板);
  void 打开资产(std::string 名称, int 父级索引, 挂载 挂上, std::function<void(面板*)> 回调);
  void 到达(const std::string& 名称, int 父级索引, engine::ObjectRef 对象, const 挂载& 挂上,
            const std::function<void(面板*)>& 回调);

  std::array<std::string, 层数> 层级名称{"底层", "中层", "上层", "顶层", "弹层"};
  // Names whose first open is still loading, with the callbacks of later opens of the same name.
  std::map<std::string, std::vector<std::function<void(面板*)>>, std::less<>> _加载中;
};
