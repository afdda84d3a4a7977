// The keyboard service: a scene-object singleton (its object "输入" survives scene loads) that
// turns the keyboard state of this frame into the events "按下" and "抬起" of the event center,
// for the keys the game uses. Screens listen to "按下" for their shortcuts. Main thread only.
//
//   输入::单例().开启检测(true);                     // once, by the start-up
//   事件::单例().添加监听事件(事件目录::按下, 监听器(this, &主页::按键));
#pragma once

#include <array>
#include <string_view>

#include "framework/继承单例.h"
#include "framework/键码.h"

class 输入 : public 继承单例<输入> {
 public:
  static constexpr std::string_view 类名 = "输入";

  // The keys whose changes are raised every frame.
  static constexpr std::array<键码, 9> 使用的键{键码::Space, 键码::Return, 键码::Escape, 键码::Tab, 键码::Left,
                                                键码::Right, 键码::Up, 键码::Down, 键码::Back};

  void 开启检测(bool 是否开启) { _开启 = 是否开启; }
  bool 开启() const { return _开启; }

  // Raises "按下" with the key if it went down in this frame, then "抬起" if it went up.
  void 检测键盘按下(键码 键);

 protected:
  // Checks every key in use, in the order above, while detection is on.
  void update() override;

 private:
  bool _开启 = false;
};
