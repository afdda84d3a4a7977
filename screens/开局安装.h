// Wires character creation into the title: the title's "0" opens the real creation screen
// instead of the framework's stand-in. The app hands it to the game as an install step, before
// the game starts, beside the data store's and the advert service's.
//
//   游戏->安装([](engine::Engine& e) { 安装开局(e); });
#pragma once

#include "engine/runtime/Engine.h"

void 安装开局(engine::Engine& e);
