#include "framework/首页.h"

#include "framework/事件.h"
#include "framework/方法.h"
#include "framework/框架挂钩.h"

void 首页::start() {
  set_wants_update(false);
  事件::单例().清空事件中心();
}

void 首页::点击(const std::string& 名称) {
  if (名称 == "0") {
    框架挂钩::单例().打开开局();
  } else if (名称 == "1") {
    框架挂钩::单例().打开转世();
  } else if (名称 == "2") {
    方法::单例().一键加群();
  } else if (名称 == "3") {
    方法::单例().退出游戏();
  }
}
