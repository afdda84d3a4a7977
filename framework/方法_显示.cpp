// The display operations of the utility service: frame rate, desktop resolution, quitting and
// the join-group link. The engine stores what is asked; the window applies it, and a headless
// run only keeps the preferences.
#include "base/Error.h"
#include "engine/runtime/Engine.h"
#include "framework/加群设置.h"
#include "framework/方法.h"

namespace {

constexpr std::string_view 加群设置资产 = "config/加群";

}  // namespace

void 方法::设置游戏帧数(int v) { engine::Engine::current().display().set_target_frame_rate(v); }

void 方法::设置分辨率() {
  engine::Engine& e = engine::Engine::current();
  engine::Preferences& 偏好 = e.preferences();
  engine::Resolution 分辨率;
  分辨率.width = 偏好.get_int("分辨率1", 0);
  分辨率.height = 偏好.get_int("分辨率2", 0);
  分辨率.mode = 偏好.get_int("窗口化", 0) == 1 ? engine::WindowMode::Fullscreen : engine::WindowMode::Windowed;
  e.display().set_resolution(分辨率);
}

void 方法::设置分辨率(int 分辨率1, int 分辨率2, int 窗口化) {
  engine::Preferences& 偏好 = engine::Engine::current().preferences();
  偏好.set_int("分辨率1", 分辨率1);
  偏好.set_int("分辨率2", 分辨率2);
  偏好.set_int("窗口化", 窗口化);
  设置分辨率();
}

void 方法::初始化端游分辨率() {
  engine::Engine& e = engine::Engine::current();
  engine::Preferences& 偏好 = e.preferences();
  engine::ScreenSize 屏幕 = e.display().screen_size();
  if (!偏好.has_key("分辨率1")) 偏好.set_int("分辨率1", 屏幕.width);
  if (!偏好.has_key("分辨率2")) 偏好.set_int("分辨率2", 屏幕.height);
  if (!偏好.has_key("窗口化")) 偏好.set_int("窗口化", 0);
  设置分辨率();
}

void 方法::退出游戏() { engine::Engine::current().quit(0); }

bool 方法::一键加群() {
  std::shared_ptr<const engine::TextAsset> 文本 = 加载<engine::TextAsset>(加群设置资产);
  if (!文本) throw base::DataError("the join-group settings \"config/加群\" are missing");
  base::Result<加群设置> 设置 = 加群设置::解析(文本->text(), 加群设置资产);
  if (!设置) throw base::DataError(设置.error());
  engine::Engine& e = engine::Engine::current();
  const std::string 链接 = 设置.value().链接();
  if (e.open_url(链接)) return true;
  // A desktop without the messaging client: the page the link leads to, in the browser.
  std::optional<std::string> 网页 = 加群设置::网页地址(链接);
  if (!网页) throw base::DataError("the join-group link carries no web page");
  e.log().info("the messaging client's link was not opened; trying the group's web page");
  return e.open_url(*网页);
}
