// The engine's own demo: a small scene from the template "demo/首页" with a counter, a button
// that raises it, a hidden button and a covered one, so that a script can exercise the driver
// end to end before (and beside) the game. `xiuxian --demo` starts it.
//
//   app::DemoGame demo;
//   demo.start(engine);          // registers the scene "demo" and loads it
#pragma once

#include "engine/runtime/Game.h"

namespace app {

class DemoGame final : public engine::Game {
 public:
  static constexpr const char* kScene = "demo";
  static constexpr const char* kTemplate = "demo/首页";
  void start(engine::Engine& engine) override;
};

}  // namespace app
