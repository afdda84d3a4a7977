/*
 * Sets the hook; the creation panel opens only when it is called.
 */
#include "screens/开局安装.h"

#include "framework/UI.h"
#include "framework/框架挂钩.h"
#include "screens/开局.h"

void 安装开局(engine::Engine&) {
  框架挂钩::单例().打开开局 = [] { UI::单例().打开<开局>("UI/首页/开局", 0); };
}
