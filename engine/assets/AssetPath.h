// Asset paths name assets the way the game writes them: "UI/主页/牌子/普通牌子", segments
// joined by '/', relative to the asset root, with no file extension (the file found under the
// root decides the kind). Paths come from data and code, so they are checked before they touch
// the file system: nothing absolute, no "." or ".." segment, no empty segment, no backslash.
//
//   if (base::Result<void> ok = engine::check_asset_path(path); !ok) throw base::DataError(ok.error());
//   engine::asset_name("UI/主页/牌子/普通牌子");  // "普通牌子"
#pragma once

#include <string_view>

#include "base/Result.h"

namespace engine {

base::Result<void> check_asset_path(std::string_view path);

// The last segment: the name a template instance's root object is given.
std::string_view asset_name(std::string_view path);

}  // namespace engine
