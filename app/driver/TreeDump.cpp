/*
 * Writes the world as a JSON array of nested objects, scene objects first and persistent ones
 * after. tree_json sets the outer brackets and the commas between top-level objects, and
 * write_object walks each subtree depth first: open() writes an object up to the start of its
 * children, and popping its frame writes the end.
 */
#include "app/driver/TreeDump.h"

#include "app/driver/WidgetAccess.h"
#include "base/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Placement.h"

namespace app {

namespace {

void indent(std::string& out, int depth) { out.append(static_cast<size_t>(depth) * 2, ' '); }

// Objects nest only as deep as templates allow, but the walk keeps its own stack anyway.
void write_object(std::string& out, const engine::SceneObject& root, int base_depth) {
  // next_child counts the slots looked at and written the children put out. They differ when a
  // slot is empty, so commas and the closing newline go by written.
  struct Frame {
    const engine::SceneObject* object;
    size_t next_child;
    size_t written;
  };
  std::vector<Frame> stack{{&root, 0, 0}};
  auto open = [&](const engine::SceneObject& o, int depth) {
    indent(out, depth);
    out += "{\"name\": ";
    base::append_json_string(out, o.name());
    out += ", \"active\": ";
    // This is the object's own flag; it can be true under an inactive parent.
    out += o.active_self() ? "true" : "false";
    out += ", \"components\": [";
    bool first = true;
    for (const engine::Component* c : o.components()) {
      if (!first) out += ", ";
      first = false;
      base::append_json_string(out, c->kind());
    }
    out += "]";
    // The text and interactable keys appear only where they apply, so a reader must expect them to
    // be absent.
    if (std::optional<std::string> text = shown_text(o)) {
      out += ", \"text\": ";
      base::append_json_string(out, *text);
    }
    if (const engine::Button* button = engine::find_widget<engine::Button>(o)) {
      out += ", \"interactable\": ";
      out += button->interactable_now() ? "true" : "false";
    }
    engine::Rect r = engine::to_top_left(engine::screen_rect(o));
    out += ", \"rect\": [";
    for (float v : {r.x, r.y, r.width, r.height}) {
      base::append_json_float(out, v);
      out += ", ";
    }
    // Drops the comma and space left after the fourth number.
    out.resize(out.size() - 2);
    out += "], \"children\": [";
  };
  open(root, base_depth);
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const engine::SceneObject& o = *frame.object;
    int depth = base_depth + static_cast<int>(stack.size()) - 1;
    if (frame.next_child < o.child_count()) {
      const engine::SceneObject* child = o.child(frame.next_child++);
      if (!child) continue;
      out += frame.written++ == 0 ? "\n" : ",\n";
      open(*child, depth + 1);
      // push_back may move the stack's storage, which invalidates `frame`, so the loop starts over
      // and fetches it again.
      stack.push_back({child, 0, 0});
      continue;
    }
    // An object that wrote no children closes on the same line, as `\"children\": []}`.
    if (frame.written > 0) {
      out += "\n";
      indent(out, depth);
    }
    out += "]}";
    stack.pop_back();
  }
}

}  // namespace

std::string tree_json(const engine::World& world) {
  std::string out = "[";
  bool first = true;
  for (const auto* list : {&world.scene_objects(), &world.persistent_objects()}) {
    for (engine::ObjectRef r : *list) {
      const engine::SceneObject* o = world.get(r);
      // A reference that no longer resolves is skipped, so the comma depends on `first` and not on
      // the position in the list.
      if (!o) continue;
      out += first ? "\n" : ",\n";
      first = false;
      write_object(out, *o, 1);
    }
  }
  out += first ? "]\n" : "\n]\n";
  return out;
}

}  // namespace app
