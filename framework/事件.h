// The event center: one table from event name to a typed list of listeners. Screens, rules and
// the services raise an event by name instead of calling each other's redraws; whichever panel
// registered for the name reacts. The first use of a name fixes its kind (no argument, one or two
// arguments of given types); using it with another kind throws 事件类型错误 and changes nothing.
// A raise calls the list as it stood when the raise began, in order of addition, and skips
// listeners whose receiver is gone. Main thread only; reach it through 事件::单例().
//
//   auto& 中心 = 事件::单例();
//   中心.添加监听事件(事件目录::灵石飞行, 监听器(this, &主页::灵石飞行));
//   中心.触发事件(事件目录::灵石飞行, 图标, 1000);
//   中心.移除监听事件(事件目录::灵石飞行, 监听器(this, &主页::灵石飞行));
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/事件名.h"
#include "framework/普通单例.h"
#include "framework/监听.h"

// Add, remove or raise under a name whose entry holds listeners of another kind.
class 事件类型错误 : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The entry stored under a name. Its kind is the argument list of its listeners.
struct 接口之事件 {
  virtual ~接口之事件() = default;
  virtual std::string 签名() const = 0;
};

template <class... Args>
struct 事件单位 final : 接口之事件 {
  using 列表 = std::vector<监听<Args...>>;

  explicit 事件单位(监听<Args...> 第一个) : 函数(std::make_shared<const 列表>(列表{std::move(第一个)})) {}
  std::string 签名() const override { return 签名文字<Args...>(); }

  // Copy on write: a change builds a new list, so a raise in progress keeps the one it began with
  // (and a raise allocates nothing).
  std::shared_ptr<const 列表> 函数;
};

class 事件 : public 普通单例<事件> {
 public:
  事件() = default;

  // Registers a listener; the same listener added twice is called twice.
  template <class... Args>
  void 添加监听事件(std::string_view 名称, 监听<Args...> 函数) {
    auto it = 事件字典.find(名称);
    if (it == 事件字典.end()) {
      事件字典.emplace(std::string(名称), std::make_unique<事件单位<Args...>>(std::move(函数)));
      return;
    }
    事件单位<Args...>& 单位 = 同类条目<Args...>(名称, *it->second);
    auto 新 = std::make_shared<typename 事件单位<Args...>::列表>();
    新->reserve(单位.函数->size() + 1);
    // Listeners whose receiver is gone would never be called again; they are dropped here so that
    // a screen opened and closed many times does not grow the list until the title clears it.
    for (const auto& 已有 : *单位.函数)
      if (已有.对象.存在()) 新->push_back(已有);
    新->push_back(std::move(函数));
    单位.函数 = std::move(新);
  }

  // Removes the last listener equal to the given one. The entry stays, even when it is empty.
  template <class... Args>
  void 移除监听事件(std::string_view 名称, const 监听<Args...>& 函数) {
    auto it = 事件字典.find(名称);
    if (it == 事件字典.end()) return;
    事件单位<Args...>& 单位 = 同类条目<Args...>(名称, *it->second);
    const auto& 旧 = *单位.函数;
    for (size_t i = 旧.size(); i-- > 0;) {
      if (旧[i] == 函数) {
        auto 新 = std::make_shared<typename 事件单位<Args...>::列表>(旧);
        新->erase(新->begin() + static_cast<std::ptrdiff_t>(i));
        单位.函数 = std::move(新);
        return;
      }
    }
  }

  // Raises: calls every listener of the list as it stands now. The argument types are given
  // explicitly (or come from the catalogue), never guessed from the call: `触发事件<int>(名, 1)`.
  template <class... Args>
  void 触发事件(std::string_view 名称, const std::type_identity_t<Args>&... 参数) {
    auto it = 事件字典.find(名称);
    if (it == 事件字典.end()) return;
    std::shared_ptr<const typename 事件单位<Args...>::列表> 快照 = 同类条目<Args...>(名称, *it->second).函数;
    for (const 监听<Args...>& 函数 : *快照)
      if (函数.对象.存在()) 函数.调用(参数...);
  }

  // The same three operations with a name from the catalogue, whose argument types are checked
  // when the code compiles.
  template <class... Args>
  void 添加监听事件(const 事件名<Args...>& 名, 监听<Args...> 函数) {
    添加监听事件<Args...>(名.名称, std::move(函数));
  }
  template <class... Args>
  void 移除监听事件(const 事件名<Args...>& 名, const 监听<Args...>& 函数) {
    移除监听事件<Args...>(名.名称, 函数);
  }
  template <class... Args>
  void 触发事件(const 事件名<Args...>& 名, const std::type_identity_t<Args>&... 参数) {
    触发事件<Args...>(名.名称, 参数...);
  }

  // Drops every name and every listener.
  void 清空事件中心() { 事件字典.clear(); }

  // Names with an entry (tests and tools).
  bool 有条目(std::string_view 名称) const { return 事件字典.find(名称) != 事件字典.end(); }

 private:
  template <class... Args>
  事件单位<Args...>& 同类条目(std::string_view 名称, 接口之事件& 条目) {
    if (auto* 单位 = dynamic_cast<事件单位<Args...>*>(&条目)) return *单位;
    throw 事件类型错误(类型错误说明(名称, 条目.签名(), 签名文字<Args...>()));
  }
  static std::string 类型错误说明(std::string_view 名称, const std::string& 已有, const std::string& 使用);

  std::map<std::string, std::unique_ptr<接口之事件>, std::less<>> 事件字典;
};
