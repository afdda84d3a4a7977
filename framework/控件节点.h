// A widget node: a scene object seen as its place in the widget tree (parent, children, position
// on screen). Every scene object carries a layout rectangle, so a node is just the object's
// handle; it is a type of its own because an event that passes a node and one that passes a
// scene object are different kinds for the event center ("灵石奖励" against "灵石飞行").
//
//   事件::单例().触发事件(事件目录::灵石奖励, 控件节点{获取对象("0").对象}, 1000);
#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "framework/事件名.h"

struct 控件节点 {
  engine::ObjectRef 对象;
  friend bool operator==(const 控件节点&, const 控件节点&) = default;
};

template <>
struct 参数类型名<控件节点> {
  static std::string 值() { return "widget node"; }
};
