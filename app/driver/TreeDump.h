// The widget tree as JSON, for the script step `tree FILE` and for tests: one object per scene
// object, top-level objects first (the scene's, then those kept across scenes), each with
// `name`, `active` (its own flag), `components` (kind names, in order), `text` (when it has a
// text widget), `interactable` (when it has a button), `rect` [x, y, w, h] in design pixels
// from the top left, and `children`.
//
//   std::string json = app::tree_json(world);
#pragma once

#include <string>

#include "engine/core/World.h"

namespace app {

std::string tree_json(const engine::World& world);

}  // namespace app
