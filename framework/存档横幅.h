// The line across the top of every screen that tells the player the game could not be saved:
// "存档失败：No space left on device". It stays over whatever screen is open, through every
// return to the title, until a save succeeds; presses go through it to what lies below. Built
// in code and never registered with the UI manager, like the version label. The save service's
// status reaches it (安装数据服务); it knows nothing of saves itself.
//
//   存档横幅::单例().显示("存档失败：No space left on device");
//   存档横幅::单例().显示("");   // gone
#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "framework/普通单例.h"

class 存档横幅 : public 普通单例<存档横幅> {
 public:
  // Shows `文本`, or takes the banner away when it is empty. Before the canvas exists (or
  // without an engine) it only remembers the text.
  void 显示(const std::string& 文本);
  const std::string& 文本() const { return m_文本; }

 private:
  engine::ObjectRef m_对象;
  std::string m_文本;
};
