#include "engine/runtime/Loop.h"

#include <signal.h>

#include "engine/runtime/QuitSignals.h"

namespace engine {

void Loop::step() { step(m_engine.presentation().next_step(m_engine)); }

void Loop::step(double seconds) {
  Engine& e = m_engine;
  World& world = e.world();
  world.begin_frame(seconds);
  e.clock().set_game_time(world.time());
  e.keyboard().begin_frame();

  e.main_thread().run_pending(world);
  if (const int signal = quit_signal(); signal != 0 && !e.quit_requested()) {
    e.log().info(signal == SIGINT ? "SIGINT: quitting" : "SIGTERM: quitting");
    e.quit(0);
  }

  world.guard("input events", [&e] { e.presentation().poll_events(e); });
  m_running_actions.swap(m_input_actions);
  for (std::function<void()>& action : m_running_actions) world.guard("a scripted input", action);
  m_running_actions.clear();

  world.run_starts();
  world.run_updates();
  world.run_routines();
  e.assets().complete_requests(world);
  e.scenes().complete_requests();
  // What arrived this frame starts before it is laid out and drawn: a screen is never shown
  // (or pressed, in the next frame's input) before its start handler has filled it in.
  world.run_starts();
  world.run_destruction();

  if (base::Result<void> ok = e.preferences().flush(); !ok) e.log().error(ok.error());
  world.guard("layout", [&] { e.layout().run(world); });
  world.guard("render", [&e] { e.presentation().render(e); });
  if (TextLayoutCache* layouts = e.text_layouts()) layouts->end_frame();
  ++m_frames;
}

int Loop::run(std::optional<uint64_t> max_frames) {
  uint64_t ran = 0;
  while (!m_engine.quit_requested() && (!max_frames || ran < *max_frames)) {
    step();
    ++ran;
  }
  return m_engine.exit_status();
}

void Loop::post_input(std::function<void()> action) { m_input_actions.push_back(std::move(action)); }

}  // namespace engine
