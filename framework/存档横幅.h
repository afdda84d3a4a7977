// The line across every screen that tells the player the game could not be saved:
// "存档失败：No space left on device". It runs across the top of the screen, except while a
// screen that needs the top asks it to keep clear (the home board: its map's name is there);
// then it lies low, over the status bar's gold edge and the strip of the board between the
// explore button and the bar, where nothing is written. It stays over whatever screen is open,
// through every return to the title, until a save succeeds; presses go through it to what lies
// below. Built in code and never registered with the UI manager, like the version label. The
// save service's status reaches it (安装数据服务); it knows nothing of saves itself.
//
//   存档横幅::单例().显示("存档失败：No space left on device");
//   存档横幅::单例().显示("");   // gone
//   存档横幅::单例().让出顶部(true);    // a screen opens that needs the top; false as it goes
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
  // Counted: each screen that asks with true asks with false as it goes.
  void 让出顶部(bool 让);
  bool 在底部() const { return m_让位 > 0; }

 private:
  void 摆放();

  engine::ObjectRef m_对象;
  std::string m_文本;
  int m_让位 = 0;
};
