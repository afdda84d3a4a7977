// A stand-in for a screen that is not built yet: it opens from its real asset path (a small
// template with the screen's name and a "返回" button) and closes itself on "返回", so every
// button of the screens that are built leads somewhere and back.
#pragma once

#include <string>

#include "framework/面板.h"

class 代用面板 : public 面板 {
 public:
  void 点击(const std::string& 名称) override;
};
