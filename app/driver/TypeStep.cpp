// The driver's `type TARGET TEXT`: what a person does with a keyboard. The field is pressed
// through the pointer (which gives it the focus), everything in it is selected as Ctrl+A does,
// and TEXT goes in through the same text-input path the window's keyboard and input method
// use, so it replaces what was there, and the field's own rules (dropped control characters,
// the character limit) apply to it as to typing.
#include "app/driver/Driver.h"
#include "app/driver/TargetPath.h"
#include "base/Format.h"
#include "engine/ui/InputField.h"

namespace app {

namespace {

// The input fields that TARGET names and a press would reach now.
std::vector<engine::InputField*> fields_named(engine::World& world, engine::PointerInput& input,
                                              std::string_view target) {
  std::vector<engine::InputField*> found;
  auto look = [&](engine::SceneObject& o) {
    auto* field = engine::find_widget<engine::InputField>(o);
    if (field && path_matches(target, path_chain(o)) && input.pressable(*field)) found.push_back(field);
  };
  for (const auto* list : {&world.scene_objects(), &world.persistent_objects()})
    for (engine::ObjectRef r : *list) world.visit(r, look);
  return found;
}

}  // namespace

bool Driver::run_type(const ScriptStep& step) {
  const std::string& target = step.arguments[0];
  const std::string& text = step.arguments[1];
  engine::World& world = m_engine.world();
  engine::PointerInput& input = m_engine.pointer();
  if (m_loop.frames_run() == 0 && frame() == Wait::Ended) return true;
  for (int waited = 0;; ++waited) {
    std::vector<engine::InputField*> found = fields_named(world, input, target);
    if (found.size() > 1) {
      std::string paths;
      for (engine::InputField* f : found) paths += (paths.empty() ? "" : ", ") + object_path(f->object());
      return fail(step, base::format("{0} input fields match: {1}", found.size(), paths));
    }
    if (found.size() == 1) {
      const engine::ComponentId wanted = found[0]->id();
      const engine::Vec2 point = *input.press_point(*found[0]);
      bool focused = false;
      // All of it in one input phase, as the window's events of a quick typist would arrive.
      m_loop.post_input([&input, point, wanted, &text, &focused] {
        input.press(point);
        input.release(point);
        engine::InputField* field = input.focus();
        focused = field && field->id() == wanted;
        if (!focused) return;
        input.edit_key(engine::EditKey::SelectAll);
        input.text_input(text);
      });
      if (frame() == Wait::Ended) return true;
      if (!focused) return fail(step, "the press did not give the field the focus");
      return true;
    }
    if (waited == kWaitFrames)
      return fail(step, base::format("no input field named \"{0}\" could be pressed after {1} frames", target, kWaitFrames));
    if (frame() == Wait::Ended) return true;
  }
}

}  // namespace app
