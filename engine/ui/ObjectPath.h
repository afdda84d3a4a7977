// Finding an object below another by a path of names, as widget properties name their parts
// (a scroll view's "Viewport/Content", a slider's "Fill Area/Fill"). Segments are separated by
// '/', but a name may itself contain '/' (panels are named after asset paths), so each level
// first tries the longest name that fits. A segment "#k" is the child at index k. The empty
// path and "." name the object itself.
//
//   SceneObject* content = engine::find_path(scroll.object(), "Viewport/Content");
#pragma once

#include <string_view>

#include "engine/core/SceneObject.h"

namespace engine {

SceneObject* find_path(const SceneObject& from, std::string_view path);

// find_path, or base::DataError naming the widget kind, the object and the path.
SceneObject& require_path(const SceneObject& from, std::string_view path, std::string_view kind,
                          std::string_view property);

}  // namespace engine
