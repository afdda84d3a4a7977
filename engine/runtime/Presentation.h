// How a frame reaches the player: the SDL window, or nothing at all (headless). The frame loop
// asks the presentation how long the coming frame is, lets it report the platform's events in
// the input phase, and has it draw in the render phase; game code cannot tell which one runs.
// The window's presentation lives in engine/sdl/; this file holds the interface and the
// headless one.
//
//   engine::HeadlessPresentation headless;          // fixed 1/60 s steps, draws nothing
#pragma once

#include <filesystem>

#include "base/Result.h"
#include "engine/runtime/Lifecycle.h"

namespace engine {

class Engine;

class Presentation {
 public:
  virtual ~Presentation() = default;

  // The game time the coming frame steps, in seconds. The window waits here to keep the
  // target frame rate and returns the measured time; headless returns 1/60 at once.
  virtual double next_step(Engine& engine) = 0;
  // The input phase: pointer events, key changes, a closed window (Engine::quit).
  virtual void poll_events(Engine& engine) = 0;
  // The render phase.
  virtual void render(Engine& engine) = 0;
  // The script step `shot FILE`: a PNG of the design canvas. Presentations that draw nothing
  // say so.
  virtual base::Result<void> screenshot(Engine& engine, const std::filesystem::path& file);
  // True when every frame steps the same fixed time, whatever the wall clock does (headless
  // runs): anything timed in the game then counts game time, so one seed gives one run.
  virtual bool fixed_step() const { return false; }
  // The script step `platform …`: makes the platform report `event` as it would itself (the
  // window posts the real event, which the next input phase reads); others hand it straight
  // to the engine.
  virtual void simulate(Engine& engine, PlatformEvent event);
};

class HeadlessPresentation final : public Presentation {
 public:
  static constexpr double kStep = 1.0 / 60;
  double next_step(Engine&) override { return kStep; }
  void poll_events(Engine&) override {}
  void render(Engine&) override {}
  bool fixed_step() const override { return true; }
};

}  // namespace engine
