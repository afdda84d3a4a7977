// Wires the advert service into the game: the SDK it plays through (on the desktop, the
// simulated one in the mode the command line chose) and the start-up's third service call, so
// that the title's completion callback starts the service right after the data tables. The app
// hands it to the game as an install step, before the game starts.
//
//   游戏->安装([模式](engine::Engine& e) { 安装广告服务(e, 模式); });   // --ads nofill
#pragma once

#include "ads/SimulatedRewardedVideoSdk.h"
#include "engine/runtime/Engine.h"

void 安装广告服务(engine::Engine& e, SimulatedAdMode 模式 = SimulatedAdMode::Fill);

// The simulated SDK in a mode, on the clock that suits the presentation: game time when
// headless (one seed, one run), the wall clock in a window.
std::shared_ptr<SimulatedRewardedVideoSdk> 模拟广告SDK(engine::Engine& e, SimulatedAdMode 模式);
