/*
 * Averages the frame rate over summed frame durations and writes it, rounded up, into the label's
 * text.
 */
#include "framework/游戏信息.h"

#include "base/Format.h"
#include "base/Numeric.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"

std::string 游戏信息::文字(const std::string& 版本, float 帧率) {
  return base::format("版本v{0}\u3000FPS:{1}", 版本, base::ceil_to_int32(帧率));
}

void 游戏信息::start() {
  版本 = engine::Engine::current().version();
  帧率 = 0;
  // Shown from the label's first frame, before its first update.
  _显示帧率 = 0;
  if (auto* 文本 = 获取组件<engine::Text>(object().name())) 文本->set_text(文字(版本, 帧率));
}

void 游戏信息::update() {
  count += 1;
  deltaTime += static_cast<float>(engine::Engine::current().last_frame_duration());
  if (deltaTime >= 0.5f) {
    // The divisor is at least 0.5 here, never zero: 31 frames in 0.5 s give 62.
    帧率 = static_cast<float>(count) / deltaTime;
    count = 0;
    deltaTime = 0;
  }
  // Rounding comes before the comparison, so 59.2 followed by 59.9 stays 60 and skips the rewrite.
  int32_t 显示 = base::ceil_to_int32(帧率);
  if (显示 == _显示帧率) return;
  _显示帧率 = 显示;
  if (auto* 文本 = 获取组件<engine::Text>(object().name())) 文本->set_text(文字(版本, 帧率));
}
