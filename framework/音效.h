// The audio service: a scene-object singleton so that its players live on an object of their
// own ("音效") that survives scene loads. The start-up reaches it right after the version label;
// 初始化() is where the players are built and the volume preferences read, which the music and
// sound-effect features add.
//
//   音效::单例().初始化();
#pragma once

#include <string_view>

#include "framework/继承单例.h"

class 音效 : public 继承单例<音效> {
 public:
  static constexpr std::string_view 类名 = "音效";

  音效() { set_wants_update(false); }

  // Builds the players and reads the preferences; for now it only records that it ran.
  void 初始化() { _已初始化 = true; }
  bool 已初始化() const { return _已初始化; }

 private:
  bool _已初始化 = false;
};
