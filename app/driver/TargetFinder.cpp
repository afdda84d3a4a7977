/*
 * Searches the scene objects and then the persistent ones for those a target names. names()
 * decides the match, by shown text or by path, and each search adds its own condition.
 * explain_not_pressable uses the same match without the pressable condition, so it can report the
 * objects that find_pressable left out. The results are plain pointers into the world, so the
 * driver searches again after each frame instead of keeping them.
 */
#include "app/driver/TargetFinder.h"

#include "app/driver/TargetPath.h"
#include "app/driver/WidgetAccess.h"
#include "base/Format.h"
#include "engine/ui/Placement.h"

namespace app {

namespace {

constexpr std::string_view kTextPrefix = "text:";

template <class Fn>
void each_object(engine::World& world, Fn&& fn) {
  for (const auto* list : {&world.scene_objects(), &world.persistent_objects()})
    for (engine::ObjectRef r : *list) world.visit(r, fn);
}

bool shows(const engine::SceneObject& object, std::string_view text) {
  // The object's own text comes first, then that of its direct children, as a button's label often
  // sits on a child. Deeper texts do not count, and inactive children are passed over.
  if (std::optional<std::string> own = shown_text(object); own && *own == text) return true;
  for (size_t i = 0; i < object.child_count(); ++i) {
    const engine::SceneObject* child = object.child(i);
    if (!child || !child->active_in_hierarchy()) continue;
    if (std::optional<std::string> label = shown_text(*child); label && *label == text) return true;
  }
  return false;
}

bool names(std::string_view target, const engine::SceneObject& object) {
  // The prefix decides before any path is tried, so an object whose own name starts with `text:`
  // cannot be named by it.
  if (target.starts_with(kTextPrefix)) return shows(object, target.substr(kTextPrefix.size()));
  return path_matches(target, path_chain(object));
}

}  // namespace

std::vector<engine::SceneObject*> find_pressable(engine::World& world, engine::PointerInput& input,
                                                 std::string_view target) {
  std::vector<engine::SceneObject*> found;
  each_object(world, [&](engine::SceneObject& o) {
    engine::Selectable* widget = pressable_widget(o);
    if (widget && names(target, o) && input.pressable(*widget)) found.push_back(&o);
  });
  return found;
}

std::vector<engine::SceneObject*> find_texts(engine::World& world, std::string_view target) {
  std::vector<engine::SceneObject*> found;
  each_object(world, [&](engine::SceneObject& o) {
    if (o.active_in_hierarchy() && shown_text(o) && names(target, o)) found.push_back(&o);
  });
  return found;
}

std::string explain_not_pressable(engine::World& world, engine::PointerInput& input, std::string_view target) {
  std::vector<std::string> reasons;
  // Each named object gets one reason, the first that applies, and being covered is what remains
  // when the other tests pass. The order matters: the later branches use the widget that the first
  // one found.
  each_object(world, [&](engine::SceneObject& o) {
    if (!names(target, o)) return;
    std::string path = object_path(o);
    engine::Selectable* widget = pressable_widget(o);
    if (!widget) {
      reasons.push_back(path + " has no button");
    } else if (!o.active_in_hierarchy()) {
      reasons.push_back(path + " is inactive");
    } else if (!widget->interactable_now()) {
      reasons.push_back(path + " is not interactable");
    } else {
      engine::Vec2 centre = engine::screen_center(o);
      engine::SceneObject* hit = world.get(input.raycast(centre));
      // Only the message uses the converted point; the raycast takes the unconverted one.
      engine::Vec2 shown = engine::from_top_left(centre);
      reasons.push_back(base::format("{0} is covered at ({1}, {2}) by {3}", path, shown.x, shown.y,
                                     hit ? object_path(*hit) : std::string("nothing that takes presses")));
    }
  });
  if (reasons.empty()) return base::format("nothing is named \"{0}\"", target);
  std::string out;
  for (const std::string& r : reasons) out += (out.empty() ? "" : "; ") + r;
  return out;
}

std::string list_paths(const std::vector<engine::SceneObject*>& objects) {
  std::string out;
  for (const engine::SceneObject* o : objects) out += (out.empty() ? "" : ", ") + object_path(*o);
  return out;
}

}  // namespace app
