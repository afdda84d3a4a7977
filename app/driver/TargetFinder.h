// Finds what a script's TARGET names (app/driver/TargetPath.h for the path rules): among the
// buttons a press could click right now, or among the text widgets that are shown. Also says
// why nothing pressable matched, so that a failing press tells whether its button is missing,
// inactive, disabled or covered.
//
//   std::vector<engine::SceneObject*> found = app::find_pressable(world, input, "UI/首页/首页/0");
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/PointerInput.h"

namespace app {

// Buttons and toggles that a press reaches and acts on now: active in the hierarchy,
// interactable (canvas groups included), and not covered at the point the press would use.
// `text:STRING` names the one whose own text, or the text of an active direct child, is
// exactly STRING.
std::vector<engine::SceneObject*> find_pressable(engine::World& world, engine::PointerInput& input,
                                                 std::string_view target);
// Text widgets on objects active in the hierarchy.
std::vector<engine::SceneObject*> find_texts(engine::World& world, std::string_view target);
// Why no pressable button matches: what the target names and what stops each of them.
std::string explain_not_pressable(engine::World& world, engine::PointerInput& input, std::string_view target);
// "a/b/c, d/e" for a message.
std::string list_paths(const std::vector<engine::SceneObject*>& objects);

}  // namespace app
