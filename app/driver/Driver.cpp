/*
 * Runs a parsed script against the loop, one step at a time. step() moves the cursor on, then
 * hands the step to its run method, which advances the game through frame(). The methods here
 * return false only by way of fail(), which sets the state; when frame() says the run is over they
 * return true, and step() then works out the final state from m_ended. Pointer input is posted to
 * the loop and takes effect in the next frame, so a method posts first and steps a frame
 * afterwards.
 */
#include "app/driver/Driver.h"

#include <csignal>
#include <cstdio>
#include <fstream>

#include "app/Options.h"
#include "app/driver/TargetFinder.h"
#include "app/driver/TargetPath.h"
#include "app/driver/TreeDump.h"
#include "app/driver/WidgetAccess.h"
#include "base/Format.h"

namespace app {

namespace {

// Game time is a sum of float steps; a wait is done once it is this close.
constexpr double kTimeTolerance = 1e-9;

// Newlines and tabs come out as escapes, so a mismatch stays on one line of the message, and the
// quotes make leading or trailing spaces visible.
std::string in_quotes(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out + "\"";
}

}  // namespace

Driver::Driver(engine::Engine& engine, engine::Loop& loop, Script script)
    : m_engine(engine), m_loop(loop), m_script(std::move(script)) {}

int Driver::exit_status() const {
  switch (m_state) {
    case State::Failed: return kExitScriptFailed;
    case State::Ended: return m_engine.exit_status();
    // After `quit` the state is Finished with the engine's quit request set, so the engine's
    // status is used; a run stopped by the frame cap has no such request and gives kExitOk.
    case State::Running:
    case State::Finished: return m_engine.quit_requested() ? m_engine.exit_status() : kExitOk;
  }
  return kExitOk;
}

// The cap is compared with the loop's own total, so frames run before the script count too. It is
// tested before stepping: with a cap of 10 the eleventh call steps nothing. A cap of 0 also holds,
// since the first test asks whether a cap is set, not whether it is nonzero.
Driver::Wait Driver::frame() {
  if (m_max_frames && m_loop.frames_run() >= *m_max_frames) {
    m_ended = true;
    return Wait::Ended;
  }
  m_loop.step();
  if (m_engine.quit_requested()) {
    m_ended = true;
    return Wait::Ended;
  }
  return Wait::Ready;
}

// Returns false so that a step can end with `return fail(...)`; step() then hands back the Failed
// state set here.
bool Driver::fail(const ScriptStep& step, const std::string& why) {
  m_failure = base::format("{0}:{1}: {2}: {3}", m_script.name, step.line, step.text, why);
  m_state = State::Failed;
  std::fprintf(stderr, "xiuxian: %s\n", m_failure.c_str());
  m_engine.log().error("script failed: " + m_failure);
  return false;
}

Driver::State Driver::step() {
  // Once the state has left Running, more calls run nothing and return the same state, which is
  // what ends the loop in run().
  if (m_state != State::Running) return m_state;
  if (m_next >= m_script.steps.size()) return m_state = State::Finished;
  // The cursor moves before the step runs, so steps_done() counts a step that fails as well.
  const ScriptStep& step = m_script.steps[m_next++];
  bool ok = true;
  switch (step.kind) {
    case StepKind::Frames: ok = run_frames(step); break;
    case StepKind::Seconds: ok = run_seconds(step); break;
    case StepKind::Press: ok = run_press(step); break;
    case StepKind::ExpectText: ok = run_expect_text(step); break;
    case StepKind::Tree: ok = run_tree(step); break;
    case StepKind::Shot: ok = run_shot(step); break;
    case StepKind::Type: ok = run_type(step); break;
    case StepKind::Key: ok = run_key(step); break;
    case StepKind::Scroll: ok = run_scroll(step); break;
    case StepKind::Wait: ok = run_wait(step); break;
    case StepKind::Platform: run_platform(step); break;
    // raise() returns only after an installed handler has run, and no frame is stepped here.
    case StepKind::Signal: std::raise(step.arguments[0] == "TERM" ? SIGTERM : SIGINT); break;
    case StepKind::Quit:
      m_engine.quit(kExitOk);
      return m_state = State::Finished;
  }
  if (!ok) return m_state;
  // Both the frame cap and a quit set m_ended; the quit request tells them apart. This comes
  // before the check for remaining steps, so a game that quits during the last step is reported as
  // Ended and not as Finished.
  if (m_ended) return m_state = m_engine.quit_requested() ? State::Ended : State::Finished;
  if (m_next >= m_script.steps.size()) m_state = State::Finished;
  return m_state;
}

int Driver::run(std::optional<uint64_t> max_frames) {
  m_max_frames = max_frames;
  while (step() == State::Running) {
  }
  if (m_ended && !m_engine.quit_requested())
    m_engine.log().info(base::format("stopped after {0} frames, as --frames asked", m_loop.frames_run()));
  return exit_status();
}

void Driver::run_platform(const ScriptStep& step) {
  const std::string& a = step.arguments[0];
  // parse_script admits just three words, so the last branch means `terminating`.
  const engine::PlatformEvent event = a == "close"        ? engine::PlatformEvent::CloseRequested
                                      : a == "background" ? engine::PlatformEvent::WillEnterBackground
                                                          : engine::PlatformEvent::Terminating;
  m_engine.presentation().simulate(m_engine, event);
}

bool Driver::run_frames(const ScriptStep& step) {
  for (uint64_t i = 0; i < static_cast<uint64_t>(step.number); ++i)
    if (frame() == Wait::Ended) return true;
  return true;
}

bool Driver::run_seconds(const ScriptStep& step) {
  // The end is fixed once from the world's clock, so the wait may overshoot by part of a frame. A
  // sum that falls 1e-10 short of it counts as there and costs no extra frame.
  const double until = m_engine.world().time() + step.number;
  while (m_engine.world().time() + kTimeTolerance < until)
    if (frame() == Wait::Ended) return true;
  return true;
}

bool Driver::run_press(const ScriptStep& step) {
  const std::string& target = step.arguments[0];
  engine::World& world = m_engine.world();
  engine::PointerInput& input = m_engine.pointer();
  // Before the first frame nothing has been laid out, so nothing can be pressed yet.
  if (m_loop.frames_run() == 0 && frame() == Wait::Ended) return true;
  // The search runs at once and again after each frame: 301 looks around 300 frames before the
  // step gives up. More than one match fails immediately, without waiting for the others to go
  // away.
  for (int waited = 0;; ++waited) {
    std::vector<engine::SceneObject*> found = find_pressable(world, input, target);
    if (found.size() > 1)
      return fail(step, base::format("{0} buttons match: {1}", found.size(), list_paths(found)));
    if (found.size() == 1) {
      // The click may destroy the button during the frame, so the comparison afterwards uses this
      // reference and no longer touches found[0].
      engine::ObjectRef wanted = found[0]->ref();
      engine::Vec2 point = *input.press_point(*pressable_widget(*found[0]));
      // The press and the release happen in the next frame's input phase, where the window's
      // pointer events are delivered too; the click is checked to have reached the button.
      engine::ObjectRef reached;
      m_loop.post_input([&input, point, &reached] {
        // Looked up before the press, because the press itself can change what lies at the point.
        engine::Interactive* handler = input.handler_at(point);
        reached = handler ? handler->object_ref() : engine::ObjectRef{};
        input.press(point);
        input.release(point);
      });
      if (frame() == Wait::Ended) return true;
      // Something may have moved over the button between the search and the input phase. That
      // fails at once and is not retried, since the press has already been delivered.
      if (reached != wanted) {
        engine::SceneObject* other = world.get(reached);
        return fail(step, base::format("the press reached {0} instead", other ? object_path(*other) : "nothing"));
      }
      return true;
    }
    if (waited == kWaitFrames)
      return fail(step, base::format("no pressable button after {0} frames: {1}", kWaitFrames,
                                     explain_not_pressable(world, input, target)));
    if (frame() == Wait::Ended) return true;
  }
}

bool Driver::run_expect_text(const ScriptStep& step) {
  const std::string& target = step.arguments[0];
  const std::string& expected = step.arguments[1];
  engine::World& world = m_engine.world();
  for (int waited = 0;; ++waited) {
    std::vector<engine::SceneObject*> found = find_texts(world, target);
    if (found.size() > 1)
      return fail(step, base::format("{0} texts match: {1}", found.size(), list_paths(found)));
    // An empty optional never equals a string, so a missing widget keeps the step waiting just as
    // a wrong text does, even when the expected text is empty.
    std::optional<std::string> shown = found.empty() ? std::nullopt : shown_text(*found[0]);
    if (shown == expected) return true;
    if (waited == kWaitFrames) {
      if (!shown) return fail(step, base::format("no shown text widget is named \"{0}\" after {1} frames", target, kWaitFrames));
      return fail(step, base::format("{0} shows {1}, expected {2}", object_path(*found[0]), in_quotes(*shown),
                                     in_quotes(expected)));
    }
    if (frame() == Wait::Ended) return true;
  }
}

bool Driver::run_tree(const ScriptStep& step) {
  std::ofstream out(step.arguments[0], std::ios::binary | std::ios::trunc);
  std::string json = tree_json(m_engine.world());
  out << json;
  // Closing flushes the data, so the test below catches a failed write as well as a file that
  // could not be opened.
  out.close();
  if (!out) return fail(step, "cannot write " + step.arguments[0]);
  return true;
}

bool Driver::run_shot(const ScriptStep& step) {
  base::Result<void> shot = m_engine.presentation().screenshot(m_engine, step.arguments[0]);
  if (!shot) return fail(step, shot.error());
  return true;
}

}  // namespace app
