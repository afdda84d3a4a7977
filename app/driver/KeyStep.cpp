// The driver's `key NAME`: a key pressed and released by its SDL name in the next frame's input
// phase, through the window's own key handling, so the game sees what a real key gives: the
// keyboard state (which the keyboard service turns into "按下" and "抬起") and, while an input
// field has the focus, its editing key.
#include "app/driver/Driver.h"
#include "engine/sdl/KeyPress.h"

namespace app {

bool Driver::run_key(const ScriptStep& step) {
  const std::string name = step.arguments[0];
  engine::Keyboard& keyboard = m_engine.keyboard();
  engine::PointerInput& input = m_engine.pointer();
  // The first frame lays the screen out; a key before it would find nothing to act on.
  if (m_loop.frames_run() == 0 && frame() == Wait::Ended) return true;
  m_loop.post_input([name, &keyboard, &input] { engine::press_key_named(name, keyboard, input); });
  frame();
  return true;
}

}  // namespace app
