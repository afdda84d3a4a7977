// The object pool: scene objects made from templates are parked by name (the template's asset
// path) and handed out again instead of being loaded and instantiated anew. Parked objects are
// inactive and hang under "对象池" → one container per name; an object handed out is active and
// hangs at the top level of the scene, where the caller places it. The containers are ordinary
// scene objects, so a scene load takes them and their objects away: a pool whose container is
// gone is forgotten rather than handing out a destroyed object. Main thread only.
//
//   对象池::单例().存入对象("UI/主页/牌子/普通牌子", 牌);
//   对象池::单例().取出对象("UI/主页/牌子/普通牌子", [](engine::ObjectRef 牌) { ... });  // at once or later
//   engine::ObjectRef 又一张 = 对象池::单例().取出对象("UI/主页/牌子/普通牌子");
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "framework/普通单例.h"

// One pool: its container, named after the first object parked in it, and the parked objects,
// oldest first.
class 对象池数据 {
 public:
  // Makes the container under 对象池 and parks 对象 in it.
  对象池数据(engine::ObjectRef 对象, engine::ObjectRef 对象池);

  void 存入(engine::ObjectRef 对象);
  // The object parked longest, active and at the top level; empty when none is left.
  engine::ObjectRef 取出();

  // Whether an object is parked that can still be handed out.
  bool 有对象();
  // False once the container went (a scene load, or someone destroyed it).
  bool 容器存在() const;

  engine::ObjectRef 父元素;
  std::deque<engine::ObjectRef> 列表;

 private:
  // Drops from the front the objects destroyed while parked.
  void 丢弃失效();
};

class 对象池 : public 普通单例<对象池> {
 public:
  对象池() = default;

  // Parks 对象 under 名称; an empty or destroyed handle is ignored.
  void 存入对象(std::string_view 名称, engine::ObjectRef 对象);
  // Hands a parked object to 事件 at once; with none parked, loads the template 名称 across
  // frames and hands the copy, renamed 名称, to 事件 then (an empty handle when there is no
  // such template).
  void 取出对象(std::string_view 名称, std::function<void(engine::ObjectRef)> 事件);
  // A parked object, or a copy of the template 名称 loaded at once, keeping the name the loader
  // gave it (empty when there is no such template).
  engine::ObjectRef 取出对象(std::string_view 名称);

  std::map<std::string, 对象池数据, std::less<>> 对象字典;

 private:
  // The pool of 名称 when it holds an object to hand out; pools whose container is gone are
  // dropped first.
  对象池数据* 可取的池(std::string_view 名称);
  void 丢弃失效的池();

  engine::ObjectRef 对象容器;
};
