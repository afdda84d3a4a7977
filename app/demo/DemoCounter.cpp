/*
 * Wires the demo's two buttons on awake: presses of the first are counted into a label, and a
 * routine started by the first press reveals the second button. Scene objects are kept as handles
 * and looked up at each use, so one that has gone is skipped.
 */
#include "app/demo/DemoCounter.h"

#include "base/Error.h"
#include "base/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/Text.h"

namespace app {

void DemoCounter::awake() {
  engine::SceneObject& root = object();
  m_count = engine::require_path(root, "计数", kind(), "计数").ref();
  m_later = engine::require_path(root, "稍后", kind(), "稍后").ref();
  auto* button = engine::find_widget<engine::Button>(engine::require_path(root, "按钮", kind(), "按钮"));
  auto* later = engine::find_widget<engine::Button>(engine::require_path(root, "稍后", kind(), "稍后"));
  if (!button || !later) throw base::DataError("the demo's 按钮 and 稍后 need a Button each");
  // The listeners hold a handle, not this component: they end quietly once it is gone.
  engine::Ref<DemoCounter> self(this);
  button->on_click().add([self] {
    if (!self) return;
    DemoCounter& counter = *self.get();
    // The count is raised before the test, so only the press that makes it 1 starts the routine.
    if (++counter.m_presses == 1) counter.start_routine(counter.reveal_later());
    counter.show(base::format("按了{0}次", counter.m_presses));
  });
  later->on_click().add([self] {
    if (self) self->show("稍后的按钮按到了");
  });
}

engine::Routine DemoCounter::reveal_later() {
  co_await engine::wait_seconds(0.5);
  // The handle is resolved after the wait, since the object may have gone during it.
  if (engine::SceneObject* later = world().get(m_later)) later->set_active(true);
}

void DemoCounter::show(std::string_view text) {
  if (engine::SceneObject* count = world().get(m_count))
    if (auto* label = engine::find_widget<engine::Text>(*count)) label->set_text(text);
}

}  // namespace app
