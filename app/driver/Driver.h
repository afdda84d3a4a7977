// Runs a script (app/driver/Script.h) against the headless loop: it steps frames, presses
// buttons through the real pointer path, compares texts and writes the widget tree. A failing
// step reports "SCRIPT:LINE: STEP: why" to stderr and the log, and the run ends with status 2;
// the end of the script or `quit` ends it with 0; a game that quits by itself, or a data error
// under --strict, ends it with the engine's status. Tests use it in process, one step at a
// time or to the end.
//
//   app::Driver driver(engine, loop, std::move(script));
//   int status = driver.run();
//
// A press waits up to 300 frames for its target to become pressable. The candidates are the
// buttons (and toggles) that are active, interactable, and reached by a press at their centre
// (so a hidden, inactive, covered or disabled button is never pressed); the target names exactly
// one of them by name, by the end of its path, or with `text:` by the text it or a direct
// child shows. A target that names several fails and lists them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/driver/Script.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Loop.h"

namespace app {

class Driver {
 public:
  static constexpr int kWaitFrames = 300;

  enum class State { Running, Finished, Failed, Ended };

  Driver(engine::Engine& engine, engine::Loop& loop, Script script);

  // The next step, to its end. Finished: no step was left or `quit` ran. Ended: the game
  // quit by itself (see exit_status). Failed: see failure().
  State step();
  // Every remaining step; stops early once `max_frames` frames have run in all.
  int run(std::optional<uint64_t> max_frames = std::nullopt);

  State state() const { return m_state; }
  const std::string& failure() const { return m_failure; }
  size_t steps_done() const { return m_next; }
  // The status the process ends with in the current state.
  int exit_status() const;

 private:
  enum class Wait { Ready, Ended };
  // Steps one frame; Ended when the game asked to quit or the frame cap is reached.
  Wait frame();
  bool fail(const ScriptStep& step, const std::string& why);

  bool run_frames(const ScriptStep& step);
  bool run_seconds(const ScriptStep& step);
  bool run_press(const ScriptStep& step);
  bool run_expect_text(const ScriptStep& step);
  bool run_tree(const ScriptStep& step);
  bool run_shot(const ScriptStep& step);
  bool run_type(const ScriptStep& step);  // TypeStep.cpp
  bool run_key(const ScriptStep& step);     // KeyStep.cpp
  bool run_scroll(const ScriptStep& step);  // ScrollStep.cpp
  bool run_wait(const ScriptStep& step);    // WaitStep.cpp
  void run_platform(const ScriptStep& step);

  engine::Engine& m_engine;
  engine::Loop& m_loop;
  Script m_script;
  size_t m_next = 0;
  State m_state = State::Running;
  std::string m_failure;
  std::optional<uint64_t> m_max_frames;
  bool m_ended = false;
};

}  // namespace app
