// What the start-up and the title reach in the layers above the framework: the data store, the
// advert service and the two screens the title opens. Those layers sit above this one, so they
// install their entries here with an explicit call when the game starts (no static
// registration); until an entry is installed, its default stands in: the services do nothing
// and the screens open a stand-in panel with a "返回" button.
//
//   框架挂钩::单例().资源初始化 = [] { 资源::单例().初始化(); };
//   框架挂钩::单例().广告初始化 = [] { AdScript::单例().InitSDK(); };
//   框架挂钩::单例().打开开局 = [] { UI::单例().打开<开局>("UI/首页/开局", 0, {}); };
#pragma once

#include <functional>
#include <string>

#include "framework/普通单例.h"

class 框架挂钩 : public 普通单例<框架挂钩> {
 public:
  框架挂钩();

  std::function<void()> 资源初始化;  // 资源::单例().初始化(): the save store, then the tables
  std::function<void()> 广告初始化;  // AdScript::单例().InitSDK()
  std::function<void()> 打开开局;    // the title's "0": character creation
  std::function<void()> 打开转世;    // the title's "1": the list of lives
  // What keeps the title from beginning or resuming a life: the data store's load error, empty
  // when the store is ready. Until the data store installs it, nothing does.
  std::function<std::string()> 开局阻碍;
  // What the title tells at start-up besides: a damaged save moved aside; empty when nothing.
  std::function<std::string()> 启动提示;
};
