// How a script names an object: by its name (`开始`), or by the end of its path, the names of
// the object and its ancestors joined by '/' (`首页/0`), matched at a name boundary. Names may
// hold '/' themselves (panels are named after their asset path, `UI/首页/首页`), so matching
// works on the chain of names, not on a split string. A segment `#k` stands for the child at
// index k counting from 0 (`翻牌区域/#4/敌人牌子`).
//
//   bool hit = engine_path_matches("首页/0", object);
//   std::string where = object_path(object);    // "画布/底层/UI/首页/首页/0"
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace app {

// One step of an object's chain: its name and its index among its siblings.
struct PathLink {
  std::string_view name;
  int index;
};

// The chain from the top-level ancestor down to the object.
std::vector<PathLink> path_chain(const engine::SceneObject& object);
bool path_matches(std::string_view target, const std::vector<PathLink>& chain);
std::string object_path(const engine::SceneObject& object);

}  // namespace app
