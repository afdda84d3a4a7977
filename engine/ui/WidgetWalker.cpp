/*
 * Works out where a widget lies and how it is clipped from the state of its parent. enter fills
 * the level for a depth from the one above, so a parent must be entered before its children. A
 * widget's own mask narrows only the clip handed to its children.
 */
#include "engine/ui/WidgetWalker.h"

namespace engine {

Rect screen_box(const Placement& p) {
  const Rect& r = p.rect;
  const Vec2 a = p.to_screen.apply({r.x, r.y}), b = p.to_screen.apply({r.x, r.y + r.height});
  const Vec2 c = p.to_screen.apply({r.x + r.width, r.y + r.height}), d = p.to_screen.apply({r.x + r.width, r.y});
  // Under a rotation any corner can be the outermost, so all four are compared.
  const float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
  const float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
  return {x0, y0, x1 - x0, y1 - y0};
}

void WidgetWalker::enter(SceneObject& object, int depth) {
  if (m_levels.size() <= static_cast<size_t>(depth)) m_levels.resize(depth + 1);
  // Taken after the resize, which can move the levels and leave an earlier reference dangling.
  Level& level = m_levels[depth];
  if (depth == 0) {
    level.node.placement = child_placement(canvas_placement(), object.rect());
    level.node.groups = GroupState{};
    // clip may still hold an earlier walk's value, so it means something only while clipped is
    // true.
    level.node.clipped = false;
  } else {
    const Level& parent = m_levels[depth - 1];
    level.node.placement = child_placement(parent.node.placement, object.rect());
    level.node.groups = parent.node.groups;
    level.node.clipped = parent.child_clipped;
    level.node.clip = parent.child_clip;
  }
  level.node.object = &object;
  level.node.depth = depth;
  bool has_mask = false;
  level.node.groups = apply_groups(object, level.node.groups, has_mask);
  level.child_clipped = level.node.clipped;
  level.child_clip = level.node.clip;
  if (has_mask) {
    const Rect own = screen_box(level.node.placement);
    level.child_clip = level.node.clipped ? intersect(level.node.clip, own) : own;
    level.child_clipped = true;
  }
}

}  // namespace engine
