/*
 * Loads one picture per layer while collecting the paths that gave none, then shows either the
 * full set or the placeholder in its place, never a mix.
 */
#include "framework/头像.h"

#include <exception>
#include <memory>
#include <string>

#include "base/Error.h"
#include "base/Format.h"
#include "engine/runtime/Engine.h"
#include "framework/方法.h"

namespace {

constexpr std::string_view 占位 = "头像/占位";

}  // namespace

bool 显示头像(const std::array<engine::Image*, 4>& 层, int32_t 性别, const base::Array<int32_t>& 头像, 头像尺寸 尺寸) {
  std::array<std::shared_ptr<const engine::ImageAsset>, 4> 图;
  std::string 缺少;
  for (int32_t i = 0; i < 4; ++i) {
    // A null or short array gives -1, which is never loaded but still reported: with 性别 1 and two
    // indices, layers 2 and 3 are listed as "头像/1/2/-1" and "头像/1/3/-1".
    const int32_t 索引 = !头像.is_null() && i < 头像.length() ? 头像[i] : -1;
    const std::string 路径 = base::format("头像/{0}/{1}/{2}", 性别, i, 索引);
    if (索引 >= 0) 图[static_cast<size_t>(i)] = 方法::单例().加载<engine::ImageAsset>(路径);
    if (!图[static_cast<size_t>(i)]) 缺少 += (缺少.empty() ? "\"" : ", \"") + 路径 + "\"";
  }
  const bool 完整 = 缺少.empty();
  if (!完整) {
    engine::Engine::current().world().report(
        std::make_exception_ptr(base::DataError(base::format("no portrait picture {0}: the placeholder is shown", 缺少))),
        "portrait");
    // If the placeholder fails to load too, all four entries are null and every layer is hidden.
    图 = {方法::单例().加载<engine::ImageAsset>(占位), nullptr, nullptr, nullptr};
  }
  for (size_t i = 0; i < 层.size(); ++i) {
    engine::Image* 图层 = 层[i];
    if (!图层) continue;
    // An image without a sprite draws a plain rectangle: a layer with nothing to show hides.
    图层->set_shown(图[i] != nullptr);
    图层->set_sprite(图[i]);
    if (图[i] && 尺寸 == 头像尺寸::原图) 图层->set_native_size();
  }
  return 完整;
}
