// Wires the data store into the game: the start-up's data step (the save store, then the
// tables) and the two things the title asks of it, whether a life may begin and what to tell
// about a damaged save. It also keeps the life being played when the run ends or the platform
// sends the game to the background (Engine::on_lifecycle). The app hands it to the game as an install step, before the game
// starts.
//
//   游戏->安装([](engine::Engine& e) { 安装数据服务(e); });
#pragma once

#include "engine/runtime/Engine.h"

void 安装数据服务(engine::Engine& e);
