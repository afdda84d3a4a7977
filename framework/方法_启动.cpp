// The start-up sequence. Its order matters: the title's start handler clears the event center,
// so every service must be up before it runs, which the panel lifecycle guarantees because the
// open callback (首页加载完成) runs before the panel is registered and started.
#include "engine/runtime/Engine.h"
#include "framework/UI.h"
#include "framework/方法.h"
#include "framework/框架挂钩.h"
#include "framework/输入.h"
#include "framework/键盘操作.h"
#include "framework/音效.h"
#include "framework/首页.h"

void 方法::初始化游戏() {
  设置游戏帧数(60);
  UI::单例().打开<首页>("UI/首页/首页", 0, [](首页* 标题) { 方法::单例().首页加载完成(标题); });
}

void 方法::首页加载完成(首页* 标题) {
  显示游戏版本信息();
  engine::Engine& e = engine::Engine::current();
  e.display().set_multi_touch(false);
  // A service that fails to start is logged and the others still start, so the title is always
  // registered and shown; the data store's own failure is then shown by the title.
  engine::World& 世界 = e.world();
  世界.guard("音效.初始化", [] { 音效::单例().初始化(); });
  世界.guard("输入.开启检测", [] { 输入::单例().开启检测(true); });
  世界.guard("资源.初始化", [] { 框架挂钩::单例().资源初始化(); });
  世界.guard("AdScript.InitSDK", [] { 框架挂钩::单例().广告初始化(); });
}
