// The driver's `scroll TARGET STEPS`: the mouse wheel turned over a scroll view, at the centre of
// its rectangle, in the next frame's input phase, through the pointer path the window's wheel
// events take. Positive steps move the content away from the player (what a wheel turned up
// does); the view under the pointer must be the one TARGET names.
#include "app/driver/Driver.h"
#include "app/driver/TargetPath.h"
#include "base/Format.h"
#include "engine/ui/Placement.h"
#include "engine/ui/ScrollView.h"

namespace app {

namespace {

std::vector<engine::ScrollView*> scroll_views_named(engine::World& world, std::string_view target) {
  std::vector<engine::ScrollView*> found;
  auto look = [&](engine::SceneObject& o) {
    auto* view = engine::find_widget<engine::ScrollView>(o);
    if (view && view->enabled() && o.active_in_hierarchy() && path_matches(target, path_chain(o)))
      found.push_back(view);
  };
  for (const auto* list : {&world.scene_objects(), &world.persistent_objects()})
    for (engine::ObjectRef r : *list) world.visit(r, look);
  return found;
}

// The scroll view the wheel reaches at a point: the first up from the topmost target there.
engine::ScrollView* wheel_target(engine::World& world, engine::PointerInput& input, engine::Vec2 point) {
  for (engine::SceneObject* o = world.get(input.raycast(point)); o; o = o->parent_object())
    if (auto* view = engine::find_widget<engine::ScrollView>(*o); view && view->enabled()) return view;
  return nullptr;
}

}  // namespace

bool Driver::run_scroll(const ScriptStep& step) {
  const std::string& target = step.arguments[0];
  const float steps = static_cast<float>(step.number);
  engine::World& world = m_engine.world();
  engine::PointerInput& input = m_engine.pointer();
  if (m_loop.frames_run() == 0 && frame() == Wait::Ended) return true;
  for (int waited = 0;; ++waited) {
    std::vector<engine::ScrollView*> found = scroll_views_named(world, target);
    if (found.size() > 1) {
      std::string paths;
      for (engine::ScrollView* v : found) paths += (paths.empty() ? "" : ", ") + object_path(v->object());
      return fail(step, base::format("{0} scroll views match: {1}", found.size(), paths));
    }
    if (found.size() == 1) {
      engine::ScrollView* view = found[0];
      const engine::Vec2 point = engine::screen_center(view->object());
      if (wheel_target(world, input, point) == view) {
        m_loop.post_input([&input, point, steps] { input.wheel(point, {0, steps}); });
        frame();
        return true;
      }
    }
    if (waited == kWaitFrames)
      return fail(step, base::format("no scroll view named \"{0}\" under the pointer after {1} frames", target,
                                     kWaitFrames));
    if (frame() == Wait::Ended) return true;
  }
}

}  // namespace app
