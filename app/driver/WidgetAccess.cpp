// Stand-in until the widget toolkit (engine/ui/) is committed: the tree has no widgets, so
// nothing shows a text, nothing is a button and every rectangle is empty. Replaced by the
// toolkit's calls as soon as they exist.
#include "app/driver/WidgetAccess.h"

namespace app {

std::optional<std::string> shown_text(const engine::SceneObject&) { return std::nullopt; }
std::optional<bool> button_interactable(const engine::SceneObject&) { return std::nullopt; }
engine::Rect screen_rect(const engine::SceneObject&) { return {}; }
engine::Vec2 press_point(const engine::SceneObject&) { return {}; }
engine::ObjectRef press_target(engine::World&, engine::Vec2) { return {}; }
engine::ObjectRef click(engine::World&, engine::Vec2) { return {}; }

}  // namespace app
