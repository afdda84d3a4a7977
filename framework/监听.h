// A listener of the event center: a receiver and one of its methods. Two listeners are equal when
// both the receiver and the method are the same, so a listener built again from the same pair
// removes the one that was added. The receiver is held by a handle that reads as gone: a panel
// whose object has been destroyed, or is being destroyed at the end of this frame, is never
// called, and neither is a record that nobody owns any more.
//
//   事件::单例().添加监听事件(事件目录::更新灵石, 监听器(this, &主页::更新灵石));
//   事件::单例().添加监听事件(事件目录::判断灵气升级, 监听器(玩家单位, &单位::判断是否可升级));
#pragma once

#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/World.h"

// Who a listener calls: a component (by handle), a shared record (by weak reference), or nobody
// in particular (a free function, which is always there).
class 接收者 {
 public:
  static 接收者 组件(const engine::Component& 组件);
  static 接收者 记录(std::weak_ptr<const void> 记录);
  static 接收者 无() { return {}; }

  // False once the component's object is destroyed or waits for destruction at the end of the
  // frame, or once the record is gone.
  bool 存在() const;

  friend bool operator==(const 接收者& a, const 接收者& b);

 private:
  enum class 种类 { 无, 组件, 记录 };
  种类 _种类 = 种类::无;
  engine::World* _世界 = nullptr;
  engine::ComponentId _组件;
  // A weak reference keeps the record's control block, so its identity cannot be reused while a
  // listener remembers it.
  std::weak_ptr<const void> _记录;
};

// The identity of the method, compared by the bytes of the member (or function) pointer and its
// type; this is what makes "the same method" of the same receiver removable.
struct 函数标识 {
  const std::type_info* 类型 = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> 字节{};

  template <class M>
  static 函数标识 of(M 函数) {
    static_assert(sizeof(M) <= sizeof(字节), "member pointer larger than expected");
    函数标识 标识;
    标识.类型 = &typeid(M);
    std::memcpy(标识.字节.data(), &函数, sizeof(M));
    return 标识;
  }
  friend bool operator==(const 函数标识& a, const 函数标识& b) {
    return (a.类型 == b.类型 || (a.类型 && b.类型 && *a.类型 == *b.类型)) && a.字节 == b.字节;
  }
};

template <class... Args>
struct 监听 {
  接收者 对象;
  函数标识 函数;
  // Resolves the receiver and calls the method; run only while 对象.存在().
  std::function<void(const Args&...)> 调用;

  friend bool operator==(const 监听& a, const 监听& b) { return a.对象 == b.对象 && a.函数 == b.函数; }
};

namespace 监听细节 {

template <class R, class M, class... A>
监听<std::decay_t<A>...> 组件监听(R* 接收, M 方法) {
  static_assert(std::derived_from<R, engine::Component>, "a listener's receiver is a component or a shared record");
  engine::World* 世界 = &接收->world();
  engine::ComponentId 标识 = 接收->id();
  return {接收者::组件(*接收), 函数标识::of(方法), [世界, 标识, 方法](const std::decay_t<A>&... 参数) {
            if (auto* r = dynamic_cast<R*>(世界->get(标识))) (r->*方法)(参数...);
          }};
}

template <class R, class M, class... A>
监听<std::decay_t<A>...> 记录监听(const std::shared_ptr<R>& 接收, M 方法) {
  std::weak_ptr<R> 弱(接收);
  return {接收者::记录(std::weak_ptr<const void>(std::shared_ptr<const void>(接收))), 函数标识::of(方法),
          [弱, 方法](const std::decay_t<A>&... 参数) {
            if (std::shared_ptr<R> r = 弱.lock()) ((*r).*方法)(参数...);
          }};
}

}  // namespace 监听细节

// A component's method (the usual case: a panel's redraw).
template <class R, class C, class Ret, class... A>
  requires std::derived_from<R, C>
监听<std::decay_t<A>...> 监听器(R* 接收, Ret (C::*方法)(A...)) {
  return 监听细节::组件监听<R, decltype(方法), A...>(接收, 方法);
}
template <class R, class C, class Ret, class... A>
  requires std::derived_from<R, C>
监听<std::decay_t<A>...> 监听器(R* 接收, Ret (C::*方法)(A...) const) {
  return 监听细节::组件监听<R, decltype(方法), A...>(接收, 方法);
}

// A shared record's method (a unit's level-up check).
template <class R, class C, class Ret, class... A>
  requires std::derived_from<R, C>
监听<std::decay_t<A>...> 监听器(const std::shared_ptr<R>& 接收, Ret (C::*方法)(A...)) {
  return 监听细节::记录监听<R, decltype(方法), A...>(接收, 方法);
}
template <class R, class C, class Ret, class... A>
  requires std::derived_from<R, C>
监听<std::decay_t<A>...> 监听器(const std::shared_ptr<R>& 接收, Ret (C::*方法)(A...) const) {
  return 监听细节::记录监听<R, decltype(方法), A...>(接收, 方法);
}

// A free function, with no receiver to outlive.
template <class Ret, class... A>
监听<std::decay_t<A>...> 监听器(Ret (*函数)(A...)) {
  return {接收者::无(), 函数标识::of(函数), [函数](const std::decay_t<A>&... 参数) { 函数(参数...); }};
}
