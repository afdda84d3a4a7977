// The base of the services that are ordinary objects (`UI`, `事件`, the data and save stores):
// the first call of T::单例() builds the one T with its parameterless constructor, and every
// later call returns that same object for the life of the process. Main thread only.
//
//   class 事件 : public 普通单例<事件> { ... };
//   事件::单例().触发事件(事件目录::更新灵石);
#pragma once

#include <memory>

#include "framework/单例重置.h"

template <class T>
class 普通单例 {
 public:
  static T& 单例() {
    if (!_单例) {
      _单例 = std::make_unique<T>();
      登记单例重置(&重置);
    }
    return *_单例;
  }
  // True once built (no access, so nothing is built).
  static bool 已存在() { return static_cast<bool>(_单例); }

 protected:
  普通单例() = default;
  ~普通单例() = default;

 private:
  static void 重置() { _单例.reset(); }

  static inline std::unique_ptr<T> _单例;
};
