// Wires the list of lives into the title: its "1" opens the panel 转世 instead of the stand-in.
// The app hands it to the game as an install step, before the game starts.
//
//   游戏->安装([](engine::Engine& e) { 安装转世(e); });
#pragma once

#include "engine/runtime/Engine.h"

void 安装转世(engine::Engine& e);
