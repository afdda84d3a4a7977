#include "ads/安装广告服务.h"

#include "ads/AdScript.h"
#include "framework/框架挂钩.h"

std::shared_ptr<SimulatedRewardedVideoSdk> 模拟广告SDK(engine::Engine& e, SimulatedAdMode 模式) {
  // Headless runs step fixed frames: the advert's delays then count game time, so one seed
  // gives one run whatever the machine's speed.
  bool 固定步长 = e.presentation().fixed_step();
  return std::make_shared<SimulatedRewardedVideoSdk>(模式, 固定步长 ? AdClock::Game : AdClock::Wall);
}

void 安装广告服务(engine::Engine& e, SimulatedAdMode 模式) {
  engine::Engine* 引擎 = &e;
  AdScript::SetSdkFactory([引擎, 模式] { return 模拟广告SDK(*引擎, 模式); });
  框架挂钩::单例().广告初始化 = [] { AdScript::单例().InitSDK(); };
}
