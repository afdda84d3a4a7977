/*
 * Counts updates until the renderer marks the subtree ready or the frame limit runs out, then
 * disables the widget, which is the state is_preparing looks for up the parents.
 */
#include "engine/ui/Preparing.h"

namespace engine {

Preparing::Preparing() : Widget(kRolePreparing) { set_wants_update(true); }

void Preparing::update() {
  // Without a ready mark, updates 1 to 30 return here and the 31st goes on.
  if (!m_ready && ++m_frames <= kMostFrames) return;
  set_enabled(false);
  set_wants_update(false);  // done: off the world's list of updates
}

bool is_preparing(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent_object())
    for (Widget* w : WidgetRange(*o))
      if (w->has_role(kRolePreparing) && w->enabled()) return true;
  return false;
}

}  // namespace engine
