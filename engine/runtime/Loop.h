// The frame loop. Every frame runs, in this order: the main-thread queue (then a SIGTERM or
// SIGINT received asks to quit, see QuitSignals.h); the input phase (the
// presentation's events, then input actions posted by the script driver; a press dispatches
// its click at once); start handlers of components that have not started; per-frame calls;
// routines; completions of asset loads and scene loads asked for in earlier frames;
// end-of-frame destruction; the preference file's write if something changed; layout; render;
// then the text layout cache forgets what this frame did not use.
// An error escaping any handler is logged with its context and the frame goes on (under
// `--strict` the run then ends with status 3).
//
//   engine::Loop loop(engine);
//   loop.step();                         // one frame of the presentation's step
//   int status = loop.run(600);          // until quit, or 600 frames
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/runtime/Engine.h"

namespace engine {

class Loop {
 public:
  explicit Loop(Engine& engine) : m_engine(engine) {}

  // One frame; its length comes from the presentation (headless: 1/60 s).
  void step();
  // One frame of exactly `seconds`.
  void step(double seconds);
  // Frames until quit is requested or `max_frames` have run; returns the exit status.
  int run(std::optional<uint64_t> max_frames = std::nullopt);

  // Runs `action` in the input phase of the next frame (the script driver's presses).
  void post_input(std::function<void()> action);
  uint64_t frames_run() const { return m_frames; }

 private:
  Engine& m_engine;
  std::vector<std::function<void()>> m_input_actions;
  std::vector<std::function<void()>> m_running_actions;
  uint64_t m_frames = 0;
};

}  // namespace engine
