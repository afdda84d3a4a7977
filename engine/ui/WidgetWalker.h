// Goes through the widget tree in draw order (top-level objects of the scene, then those that
// survive scene loads; each object before its children; later siblings over earlier ones),
// handing each active object with its placement on screen, what its canvas groups say and the
// clipping rectangle its masks impose. Hit testing and the renderer both walk with it, so a
// press lands on what is drawn there. The walker keeps its stack between walks: a steady walk
// allocates nothing.
//
//   engine::WidgetWalker walker;
//   walker.walk(world, [&](const engine::WalkNode& node) {
//     draw(node);           // node.placement, node.groups.alpha, node.clip
//     return true;          // false: skip the object's children
//   });
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Placement.h"

namespace engine {

struct WalkNode {
  SceneObject* object = nullptr;
  Placement placement;
  GroupState groups;
  bool clipped = false;  // whether `clip` confines this object
  Rect clip;             // layout space
  int depth = 0;         // 0 for a top-level object
};

inline Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The axis-aligned box around a placed rectangle, in layout space.
Rect screen_box(const Placement& placement);

class WidgetWalker {
 public:
  template <class Visit>
  void walk(const World& world, Visit&& visit) {
    m_stack.clear();
    push_tops(world.persistent_objects());
    push_tops(world.scene_objects());
    run(world, visit);
  }

 private:
  struct Pending {
    ObjectRef ref;
    int depth;
  };
  struct Level {
    WalkNode node;
    bool child_clipped;
    Rect child_clip;
  };

  // Pushed in reverse so that the first top-level object of the scene comes out first.
  void push_tops(const std::vector<ObjectRef>& tops) {
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) m_stack.push_back({*it, 0});
  }

  // The state of `object` under the level above it (or the canvas).
  void enter(SceneObject& object, int depth);

  template <class Visit>
  void run(const World& world, Visit& visit) {
    while (!m_stack.empty()) {
      const Pending next = m_stack.back();
      m_stack.pop_back();
      SceneObject* object = world.get(next.ref);
      if (!object || !object->active_self()) continue;
      enter(*object, next.depth);
      if (!visit(static_cast<const WalkNode&>(m_levels[next.depth].node))) continue;
      const auto& children = object->children();
      for (auto it = children.rbegin(); it != children.rend(); ++it) m_stack.push_back({*it, next.depth + 1});
    }
  }

  std::vector<Pending> m_stack;
  std::vector<Level> m_levels;  // by depth: the path from the top to the current object
};

}  // namespace engine
