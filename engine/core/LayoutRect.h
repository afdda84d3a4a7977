// The layout rectangle every scene object carries: its place relative to its parent's rectangle,
// as anchors (fractions of the parent), a pivot (fraction of itself), an anchored position and a
// size delta, plus scale and rotation. This header is the data only; the layout code computes
// rectangles on screen from it, and offers the offset setters and re-parenting that keeps the
// on-screen place.
//
//   rect.anchor_min = {0, 0}; rect.anchor_max = {1, 1};  // stretch over the parent
//   rect.size_delta = {0, 0}; rect.anchored_position = {0, 0};
#pragma once

#include "engine/core/Geometry.h"

namespace engine {

struct LayoutRect {
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchored_position{0, 0};
  Vec2 size_delta{100, 100};
  Vec3 scale{1, 1, 1};
  float rotation = 0;  // degrees about the pivot, counter-clockwise

  // The offsets of the rectangle's corners from its anchors, as derived from the fields above.
  Vec2 offset_min() const {
    return {anchored_position.x - size_delta.x * pivot.x, anchored_position.y - size_delta.y * pivot.y};
  }
  Vec2 offset_max() const {
    return {anchored_position.x + size_delta.x * (1 - pivot.x),
            anchored_position.y + size_delta.y * (1 - pivot.y)};
  }
  void set_offset_min(Vec2 v) {
    Vec2 delta = v - offset_min();
    size_delta = size_delta - delta;
    anchored_position = anchored_position + Vec2{delta.x * (1 - pivot.x), delta.y * (1 - pivot.y)};
  }
  void set_offset_max(Vec2 v) {
    Vec2 delta = v - offset_max();
    size_delta = size_delta + delta;
    anchored_position = anchored_position + Vec2{delta.x * pivot.x, delta.y * pivot.y};
  }
};

}  // namespace engine
