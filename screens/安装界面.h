// Wires the game's screens into the title and the framework's hooks: the title's "0" opens
// character creation, "1" the list of lives. The app installs it once, beside the data store
// and the advert service; a new screen that the framework opens through a hook joins here.
//
//   游戏->安装([](engine::Engine& e) { 安装界面(e); });
#pragma once

namespace engine {
class Engine;
}

void 安装界面(engine::Engine& e);
