/*
 * Stores a function that opens the 转世 panel when the hook is called.
 */
#include "screens/转世安装.h"

#include "framework/UI.h"
#include "framework/框架挂钩.h"
#include "screens/转世.h"

void 安装转世(engine::Engine&) {
  框架挂钩::单例().打开转世 = [] { UI::单例().打开<转世>(转世::路径, 0); };
}
