// An event name together with its argument types, so that the catalogue (事件目录.h) can name
// each event once and the compiler checks every registration and raise against it. Also the
// readable text of an argument list, for the error of a mismatched kind.
//
//   inline constexpr 事件名<engine::ObjectRef, int> 灵石飞行{"灵石飞行"};
//   static_assert(std::is_same_v<decltype(灵石飞行)::参数, std::tuple<engine::ObjectRef, int>>);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <typeinfo>

#include "engine/core/Handle.h"

template <class... Args>
struct 事件名 {
  using 参数 = std::tuple<Args...>;
  std::string_view 名称;
};

// How an argument type reads in messages. Types of the game add a specialisation next to their
// definition.
template <class T>
struct 参数类型名 {
  static std::string 值() { return typeid(T).name(); }
};
template <>
struct 参数类型名<bool> {
  static std::string 值() { return "bool"; }
};
template <>
struct 参数类型名<int32_t> {
  static std::string 值() { return "int"; }
};
template <>
struct 参数类型名<std::string> {
  static std::string 值() { return "string"; }
};
template <>
struct 参数类型名<engine::ObjectRef> {
  static std::string 值() { return "scene object"; }
};

template <class... Args>
std::string 签名文字() {
  if constexpr (sizeof...(Args) == 0) {
    return "no argument";
  } else {
    std::string 文字 = "(";
    bool 首 = true;
    ((文字 += (首 ? "" : ", ") + 参数类型名<Args>::值(), 首 = false), ...);
    return 文字 + ")";
  }
}
