/*
 * Judges a path by its text alone and returns the first broken rule as an error quoting the path;
 * taking the last segment does no checking of its own.
 */
#include "engine/assets/AssetPath.h"

#include "base/Format.h"

namespace engine {

base::Result<void> check_asset_path(std::string_view path) {
  auto refuse = [&](std::string_view why) {
    return base::fail(base::format("asset path \"{0}\" {1}", path, why));
  };
  if (path.empty()) return refuse("is empty");
  if (path.front() == '/') return refuse("is absolute; asset paths are relative to the asset root");
  if (path.find('\\') != std::string_view::npos) return refuse("holds a backslash; segments are separated by '/'");
  if (path.find('\0') != std::string_view::npos) return refuse("holds a NUL character");
  size_t start = 0;
  // The bound includes size() so that a trailing slash is caught: for "UI/" the second pass starts
  // at 3, finds an empty segment and refuses it, while "UI" moves start to 3, past its size 2, and
  // ends.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    if (segment.empty()) return refuse("has an empty segment");
    if (segment == "." || segment == "..") return refuse("has a \".\" or \"..\" segment");
    start = end + 1;
  }
  return {};
}

std::string_view asset_name(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace engine
