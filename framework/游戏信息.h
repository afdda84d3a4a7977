// The version and frame-rate label in the lower right corner: a panel attached by code to the
// label object "版本信息" on the top layer, never registered with the UI manager, so it stays
// for the whole process. It counts frames and, every time at least half a second has passed,
// takes the rate over that interval; until the first half second it shows FPS:0.
//
//   "版本v0.1.0\u3000FPS:60"
#pragma once

#include <cstdint>
#include <string>

#include "framework/面板.h"

class 游戏信息 : public 面板 {
 public:
  std::string 版本;
  float 帧率 = 0;
  int32_t count = 0;
  float deltaTime = 0;

  // The label's text for a version and a measured rate: the rate's ceiling, without decimals.
  static std::string 文字(const std::string& 版本, float 帧率);

 protected:
  void start() override;
  void update() override;

 private:
  int32_t _显示帧率 = -1;  // the number on the label now; the text is rebuilt only when it changes
};
