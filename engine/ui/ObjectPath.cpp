/*
 * Resolves a path by recursive descent with backtracking, since a slash may either separate
 * segments or belong to a name. At each level names are tried before a #k index, so a child really
 * named #1 is tried before the second child. require_path turns a failed search into an error.
 */
#include "engine/ui/ObjectPath.h"

#include <charconv>
#include <string>

#include "base/Error.h"
#include "base/Format.h"

namespace engine {

namespace {

SceneObject* child_by_index(const SceneObject& from, std::string_view segment) {
  if (segment.size() < 2 || segment[0] != '#') return nullptr;
  size_t index = 0;
  const char* end = segment.data() + segment.size();
  auto [ptr, ec] = std::from_chars(segment.data() + 1, end, index);
  // Rejects trailing text such as #2x and numbers too large for size_t.
  if (ec != std::errc() || ptr != end) return nullptr;
  return from.child(index);
}

SceneObject* find_below(const SceneObject& from, std::string_view path) {
  // A child whose whole name is the rest of the path wins over one that only starts it.
  for (size_t i = 0; i < from.child_count(); ++i)
    if (SceneObject* c = from.child(i); c && c->name() == path) return c;
  for (size_t i = 0; i < from.child_count(); ++i) {
    SceneObject* c = from.child(i);
    if (!c) continue;
    const std::string& name = c->name();
    // The character after the name must be a slash: for Fill Area/Fill a child Fill fails on the
    // space, while Fill Area matches and leaves Fill. A dead end below moves on to the next
    // sibling.
    if (path.size() > name.size() && path.compare(0, name.size(), name) == 0 && path[name.size()] == '/')
      if (SceneObject* found = find_below(*c, path.substr(name.size() + 1))) return found;
  }
  const size_t slash = path.find('/');
  if (SceneObject* c = child_by_index(from, path.substr(0, slash)))
    return slash == std::string_view::npos ? c : find_below(*c, path.substr(slash + 1));
  return nullptr;
}

}  // namespace

SceneObject* find_path(const SceneObject& from, std::string_view path) {
  if (path.empty() || path == ".") return const_cast<SceneObject*>(&from);
  return find_below(from, path);
}

SceneObject& require_path(const SceneObject& from, std::string_view path, std::string_view kind,
                          std::string_view property) {
  if (SceneObject* found = find_path(from, path)) return *found;
  throw base::DataError(base::format("{0} on \"{1}\": {2}=\"{3}\" names no object below it", kind, from.name(),
                                     property, path));
}

}  // namespace engine
