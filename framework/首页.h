// The title screen. Each time a title is first shown (at start-up and after every
// UI.关闭所有) its start handler clears the event center: returning to the title is where the
// previous life's listeners end. Its buttons: "0" a new life, "1" the list of lives, "2" the
// join-group link, "3" quit. While the data store says no life may begin (a table failed to
// load), "0" and "1" only show why, on the line "提示", which also tells of a damaged save.
#pragma once

#include <string>

#include "framework/面板.h"

class 首页 : public 面板 {
 public:
  void 点击(const std::string& 名称) override;

 protected:
  void start() override;

 private:
  void 显示提示(const std::string& 文本);
};
