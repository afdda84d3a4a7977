// The game as the app starts it: registers the framework's component kinds and the two scenes,
// then opens the consent scene, or the title when the player agreed on an earlier start. The layers above the framework (data, screens, adverts) hand
// their start-up entries in through 安装, which the app calls before start, so that this
// layer never includes them.
//
//   auto 游戏 = std::make_unique<修仙游戏>();
//   游戏->安装([](engine::Engine&) { 框架挂钩::单例().资源初始化 = [] { 资源::单例().初始化(); }; });
//   游戏->start(engine);
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Game.h"

// The consent scene, where the game begins until the player agrees, and the scene of the title.
inline constexpr std::string_view 协议场景 = "协议";
inline constexpr std::string_view 首页场景 = "首页";

// The framework's component kinds (the start-up object, the consent scene's object) and its
// scenes, each built from the template "场景/" + its name.
void 注册框架(engine::Engine& e);

class 修仙游戏 final : public engine::Game {
 public:
  using 安装步骤 = std::function<void(engine::Engine&)>;

  // Runs at start, after the framework has registered itself and before the first scene.
  void 安装(安装步骤 步骤) { _安装.push_back(std::move(步骤)); }

  void start(engine::Engine& e) override;

 private:
  std::vector<安装步骤> _安装;
};
