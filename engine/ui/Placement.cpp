#include "engine/ui/Placement.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// The point of the parent's rectangle that the anchored position is measured from: the anchors
// blended by the pivot, so that with spread anchors the position is relative to the matching
// point of the anchor box.
Vec2 anchor_reference(const Rect& parent, const LayoutRect& r) {
  return {parent.x + parent.width * lerp(r.anchor_min.x, r.anchor_max.x, r.pivot.x),
          parent.y + parent.height * lerp(r.anchor_min.y, r.anchor_max.y, r.pivot.y)};
}

Vec2 size_in(Vec2 parent_size, const LayoutRect& r) {
  return {parent_size.x * (r.anchor_max.x - r.anchor_min.x) + r.size_delta.x,
          parent_size.y * (r.anchor_max.y - r.anchor_min.y) + r.size_delta.y};
}

Placement parent_placement(const SceneObject& object) {
  const SceneObject* parent = object.parent_object();
  return parent ? placement(*parent) : canvas_placement();
}

// Rotation and scale a transform applies, read the way they were put in (scale, then rotate).
// A transform with skew (rotation under a non-uniform scale) has no exact reading; this gives
// the x axis' angle and the scale that keeps the area.
struct RotationScale {
  float degrees = 0;
  Vec2 scale{1, 1};
};

RotationScale read_rotation_scale(const Transform2D& t) {
  const float sx = std::hypot(t.a, t.b);
  if (sx == 0) return {0, {0, 0}};
  return {t.rotation_degrees(), {sx, t.determinant() / sx}};
}

float normalized_degrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

}  // namespace

Placement child_placement(const Placement& parent, const LayoutRect& r) {
  const Vec2 size = size_in({parent.rect.width, parent.rect.height}, r);
  const Vec2 pivot_at = anchor_reference(parent.rect, r) + r.anchored_position;
  const Transform2D local = Transform2D::trs(pivot_at, r.rotation, {r.scale.x, r.scale.y});
  return {parent.to_screen * local, Rect{-r.pivot.x * size.x, -r.pivot.y * size.y, size.x, size.y}};
}

Placement placement(const SceneObject& object) { return child_placement(parent_placement(object), object.rect()); }

Vec2 parent_size(const SceneObject& object) {
  const SceneObject* parent = object.parent_object();
  return parent ? rect_size(*parent) : Vec2{kCanvasRect.width, kCanvasRect.height};
}

Vec2 rect_size(const SceneObject& object) {
  const LayoutRect& r = object.rect();
  const bool spread_x = r.anchor_min.x != r.anchor_max.x;
  const bool spread_y = r.anchor_min.y != r.anchor_max.y;
  if (!spread_x && !spread_y) return r.size_delta;
  return size_in(parent_size(object), r);
}

namespace {

std::array<Vec2, 4> corners_of(const Placement& p, const Rect& r) {
  return {p.to_screen.apply({r.x, r.y}), p.to_screen.apply({r.x, r.y + r.height}),
          p.to_screen.apply({r.x + r.width, r.y + r.height}), p.to_screen.apply({r.x + r.width, r.y})};
}

}  // namespace

std::array<Vec2, 4> screen_corners(const SceneObject& object) {
  const Placement p = placement(object);
  return corners_of(p, p.rect);
}

Rect screen_rect(const SceneObject& object) {
  const Placement p = placement(object);
  return screen_bounds(p, p.rect);
}

Rect screen_bounds(const Placement& place, const Rect& r) {
  const std::array<Vec2, 4> c = corners_of(place, r);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& v : c) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 screen_center(const SceneObject& object) {
  const Placement p = placement(object);
  return p.to_screen.apply({p.rect.x + p.rect.width / 2, p.rect.y + p.rect.height / 2});
}

Vec2 screen_to_local(const SceneObject& object, Vec2 screen_point) {
  const Placement p = placement(object);
  if (!p.to_screen.invertible()) return {0, 0};
  return p.to_screen.inverse().apply(screen_point);
}

Vec2 local_to_screen(const SceneObject& object, Vec2 local_point) {
  return placement(object).to_screen.apply(local_point);
}

Vec2 world_position(const SceneObject& object) { return placement(object).to_screen.apply({0, 0}); }

void set_world_position(SceneObject& object, Vec2 screen_point) {
  const Placement parent = parent_placement(object);
  if (!parent.to_screen.invertible()) return;
  const Vec2 local = parent.to_screen.inverse().apply(screen_point);
  object.rect().anchored_position = local - anchor_reference(parent.rect, object.rect());
}

float world_rotation(const SceneObject& object) {
  return normalized_degrees(placement(object).to_screen.rotation_degrees());
}

void set_world_rotation(SceneObject& object, float degrees) {
  const SceneObject* parent = object.parent_object();
  const float parent_degrees = parent ? placement(*parent).to_screen.rotation_degrees() : 0.0f;
  object.rect().rotation = normalized_degrees(degrees - parent_degrees);
}

void set_size_with_current_anchors(SceneObject& object, int axis, float size) {
  LayoutRect& r = object.rect();
  const float spread = axis == 0 ? r.anchor_max.x - r.anchor_min.x : r.anchor_max.y - r.anchor_min.y;
  if (spread == 0) {
    (axis == 0 ? r.size_delta.x : r.size_delta.y) = size;
    return;
  }
  const Vec2 ps = parent_size(object);
  (axis == 0 ? r.size_delta.x : r.size_delta.y) = size - (axis == 0 ? ps.x : ps.y) * spread;
}

void set_parent_keep_place(SceneObject& object, ObjectRef parent, int index) {
  // The place before the move: the old parent's space, and where the pivot is on screen.
  const Placement old_parent = parent_placement(object);
  const Placement before = child_placement(old_parent, object.rect());
  const Vec2 pivot_on_screen = before.to_screen.apply({0, 0});

  object.set_parent(parent, index);  // refuses cycles before anything has changed

  const Placement new_parent = parent_placement(object);
  if (!new_parent.to_screen.invertible()) return;
  LayoutRect& r = object.rect();

  // Rotation and scale: what the old chain added on top of the object's own, less what the new
  // chain adds. With no rotation anywhere these are exact (no trigonometry is involved).
  const RotationScale from = read_rotation_scale(old_parent.to_screen);
  const RotationScale to = read_rotation_scale(new_parent.to_screen);
  if (from.degrees != to.degrees) r.rotation = normalized_degrees(r.rotation + from.degrees - to.degrees);
  if (to.scale.x != 0 && to.scale.y != 0 && from.scale != to.scale) {
    r.scale.x = r.scale.x * from.scale.x / to.scale.x;
    r.scale.y = r.scale.y * from.scale.y / to.scale.y;
  }

  // Size: the same rectangle, whatever the new parent's size makes of spread anchors.
  const Vec2 size{before.rect.width, before.rect.height};
  const Vec2 np_size{new_parent.rect.width, new_parent.rect.height};
  r.size_delta = {size.x - np_size.x * (r.anchor_max.x - r.anchor_min.x),
                  size.y - np_size.y * (r.anchor_max.y - r.anchor_min.y)};

  // Position: the pivot on the same screen point.
  const Vec2 local = new_parent.to_screen.inverse().apply(pivot_on_screen);
  r.anchored_position = local - anchor_reference(new_parent.rect, r);
}

void place_under(SceneObject& object, ObjectRef parent) {
  object.set_parent(parent);
  object.rect().scale = {1, 1, 1};
}

void place_under(SceneObject& object, ObjectRef parent, Vec2 anchored_position) {
  place_under(object, parent);
  object.rect().anchored_position = anchored_position;
}

}  // namespace engine
