/*
 * Gives every hook a callable default, so invoking one before its installation cannot throw
 * std::bad_function_call.
 */
#include "framework/框架挂钩.h"

#include "framework/UI.h"
#include "framework/代用面板.h"

框架挂钩::框架挂钩()
    : 资源初始化([] {}),
      广告初始化([] {}),
      打开开局([] { UI::单例().打开<代用面板>("UI/首页/开局", 0); }),
      打开转世([] { UI::单例().打开<代用面板>("UI/首页/转世", 0); }),
      开局阻碍([] { return std::string(); }),
      启动提示([] { return std::string(); }) {}
