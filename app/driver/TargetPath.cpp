/*
 * Describes an object by the chain of names from its top ancestor down, and matches a target
 * against that chain from the object upwards.
 */
#include "app/driver/TargetPath.h"

#include <algorithm>

namespace app {

namespace {

// `UI/首页/首页/0` first loses `/0` to the object itself; the rest is then compared whole with the
// parent's name, slashes included. Each link may match by name or by `#index`, and if one way
// leads nowhere the other is tried. At depth 0 no ancestor is left, so only an exact match counts.
bool match_from(std::string_view target, const std::vector<PathLink>& chain, size_t depth) {
  const PathLink& link = chain[depth];
  std::string index = "#" + std::to_string(link.index);
  for (std::string_view segment : {link.name, std::string_view(index)}) {
    if (target == segment) return true;
    if (depth == 0 || target.size() <= segment.size()) continue;
    size_t cut = target.size() - segment.size();
    if (target.substr(cut) == segment && target[cut - 1] == '/' &&
        match_from(target.substr(0, cut - 1), chain, depth - 1))
      return true;
  }
  return false;
}

}  // namespace

std::vector<PathLink> path_chain(const engine::SceneObject& object) {
  std::vector<PathLink> chain;
  for (const engine::SceneObject* o = &object; o; o = o->parent_object())
    chain.push_back({o->name(), o->sibling_index()});
  std::reverse(chain.begin(), chain.end());
  return chain;
}

bool path_matches(std::string_view target, const std::vector<PathLink>& chain) {
  return !chain.empty() && !target.empty() && match_from(target, chain, chain.size() - 1);
}

std::string object_path(const engine::SceneObject& object) {
  std::string path;
  for (const PathLink& link : path_chain(object)) {
    if (!path.empty()) path += '/';
    path += link.name;
  }
  return path;
}

}  // namespace app
