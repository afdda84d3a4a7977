// The one place where a game meets the engine. The app creates the engine, hands it to the
// game's start(), and then runs the frame loop; start() registers the game's component kinds
// and scenes and loads the first scene. The app's main() chooses which Game to start.
//
//   class Demo final : public engine::Game {
//     void start(engine::Engine& engine) override { engine.scenes().load_now("demo"); }
//   };
#pragma once

namespace engine {

class Engine;

class Game {
 public:
  virtual ~Game() = default;
  // Runs once, before the first frame.
  virtual void start(Engine& engine) = 0;
};

}  // namespace engine
