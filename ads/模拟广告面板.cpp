/*
 * Passes presses on the simulated advert to the SDK while it still exists, and turns the time left
 * into a number and a bar.
 */
#include "ads/模拟广告面板.h"

#include <algorithm>
#include <cmath>

#include "ads/SimulatedRewardedVideoSdk.h"
#include "base/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void 模拟广告面板::点击(const std::string& 名称) {
  std::shared_ptr<SimulatedRewardedVideoSdk> sdk = _sdk.lock();
  if (!sdk) return;
  if (名称 == "关闭")
    sdk->close_advert();
  else if (名称 == "广告画面")
    sdk->click_advert();
}

void 模拟广告面板::显示剩余(double 剩余秒, double 总秒) {
  // Rounded up, 4.2 s reads 5, and 0 appears only at the end.
  int 秒 = static_cast<int>(std::ceil(std::max(0.0, 剩余秒)));
  if (秒 != _显示秒) {
    _显示秒 = 秒;
    if (auto* 文本 = 获取组件<engine::Text>("倒计时")) 文本->set_text(base::format("{0} 秒后获得奖励", 秒));
  }
  float 比例 = 总秒 > 0 ? static_cast<float>(std::clamp(剩余秒 / 总秒, 0.0, 1.0)) : 0.0f;
  if (auto* 条 = 获取组件<engine::Image>("填充")) 条->set_fill_amount(比例);
}
