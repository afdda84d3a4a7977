// The base of the services that live on a scene object because they need the engine's per-frame
// calls or run routines across frames (`方法`, `音效`, `AdScript`). The first call of T::单例()
// creates an empty object named after T (its `类名`), keeps it across scene loads and attaches
// the one T to it; once that object is destroyed, the next call builds a new one. The getter
// never searches the scene: a T that a scene carries by itself is not the singleton.
//
//   class 音效 : public 继承单例<音效> {
//    public:
//     static constexpr std::string_view 类名 = "音效";
//   };
//   音效::单例().初始化();
#pragma once

#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "framework/单例重置.h"

template <class T>
class 继承单例 : public engine::Component {
 public:
  static T& 单例() {
    if (T* 现有 = _单例.get()) return *现有;
    engine::World& 世界 = engine::World::current();
    engine::ObjectRef 对象 = 世界.create(std::string(T::类名));
    世界.keep_across_scenes(对象);
    T* 新 = 世界.get(对象)->template add_component<T>();  // T's wake-up code runs here
    bool 首次 = !_已登记;
    _单例 = engine::Ref<T>(新);
    if (首次) {
      _已登记 = true;
      登记单例重置(&重置);
    }
    return *新;
  }

  // Tree dumps show the service by its class name.
  std::string_view kind() const override { return T::类名; }

  // True while the instance exists (no access, so nothing is created).
  static bool 已存在() { return static_cast<bool>(_单例); }

 protected:
  继承单例() = default;

 private:
  static void 重置() {
    _单例 = {};
    _已登记 = false;
  }

  static inline engine::Ref<T> _单例;
  static inline bool _已登记 = false;
};
