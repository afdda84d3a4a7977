// Formatting with the game's `{0}`, `{1}` placeholders. The patterns are data (tables, texts),
// so they are checked at run time: a pattern that names a missing argument throws
// fmt::format_error, which the frame loop reports like any data error.
//
//   std::string s = base::format("版本v{0}\u3000FPS:{1}", version, fps);
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <utility>

namespace base {

template <class... Args>
std::string format(std::string_view pattern, Args&&... args) {
  return fmt::format(fmt::runtime(pattern), std::forward<Args>(args)...);
}

}  // namespace base
