// The merchant screen, opened by the home board with the merchant card it was flipped from.
// This is the small form the home board needs until the merchant's own screen is built: the
// goods list stays empty, and any button of the panel closes it.
//
//   UI::单例().打开<商人>("UI/商人/商人", 1, [牌](商人* 面) { 面->初始化(牌); });
#pragma once

#include <memory>
#include <string>

#include "data/场景交互单位.h"
#include "framework/面板.h"

class 商人 : public 面板 {
 public:
  void 初始化(const std::shared_ptr<场景交互单位>& d);
  void 点击(const std::string& 名称) override;
};
