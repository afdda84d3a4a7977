// The simulated advert on screen: the panel of the template "UI/广告/模拟广告", which the
// simulated SDK's player puts on the top layer ("弹层", above the version label) while an
// advert plays. Its backdrop covers the whole screen, so it takes every press; "关闭" closes the
// advert (before the end: no reward) and a press on the advert itself counts as a click. The
// player sets the countdown every frame and takes the panel away when the advert ends.
//
//   // made by SimulatedAdPlayer; nothing to call by hand
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/面板.h"

class SimulatedRewardedVideoSdk;

class 模拟广告面板 final : public 面板 {
 public:
  static constexpr std::string_view 资产 = "UI/广告/模拟广告";

  explicit 模拟广告面板(std::weak_ptr<SimulatedRewardedVideoSdk> sdk) : _sdk(std::move(sdk)) { set_wants_update(false); }

  void 点击(const std::string& 名称) override;

  // The countdown: whole seconds left (rounded up) and the bar, full at the start.
  void 显示剩余(double 剩余秒, double 总秒);

 private:
  std::weak_ptr<SimulatedRewardedVideoSdk> _sdk;
  int _显示秒 = -1;
};
