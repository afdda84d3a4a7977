// Where a scene object's rectangle is on screen, computed from its LayoutRect and those of its
// ancestors: anchors are fractions of the parent's rectangle, the pivot a fraction of the
// object's own, and position, rotation and scale place the pivot. A top-level object's parent
// is the design canvas (1080 × 1920, lower-left origin, y up). Everything here is computed on
// demand from the current fields, so game code may read a place at any moment of the frame;
// nothing is cached and nothing allocates.
//
//   engine::Rect r = engine::screen_rect(button);          // axis-aligned, layout space
//   engine::Vec2 c = engine::screen_center(button);        // where a press should land
//   engine::set_parent_keep_place(label, layer);           // same place, new parent
#pragma once

#include <array>

#include "engine/core/Geometry.h"
#include "engine/core/LayoutRect.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Display.h"
#include "engine/ui/Transform2D.h"

namespace engine {

// The rectangle top-level objects are placed in.
constexpr Rect kCanvasRect{0, 0, static_cast<float>(kDesignWidth), static_cast<float>(kDesignHeight)};

// An object's own space: `rect` is its rectangle there (the pivot is the origin) and
// `to_screen` maps that space into layout space.
struct Placement {
  Transform2D to_screen;
  Rect rect;
};

// The placement of the canvas itself, the parent of top-level objects.
inline Placement canvas_placement() { return {Transform2D{}, kCanvasRect}; }

// The placement of a rectangle whose parent is placed at `parent`. The layout pass and the
// widget walker go down the tree with this; the functions below walk up.
Placement child_placement(const Placement& parent, const LayoutRect& rect);

Placement placement(const SceneObject& object);

// Size of the rectangle (before scale). Asks the parent only along axes with spread anchors.
Vec2 rect_size(const SceneObject& object);
// Size of the parent's rectangle (the canvas for a top-level object).
Vec2 parent_size(const SceneObject& object);

// The four corners in layout space: lower left, upper left, upper right, lower right.
std::array<Vec2, 4> screen_corners(const SceneObject& object);
// The axis-aligned box around the corners (the rectangle itself when nothing is rotated).
Rect screen_rect(const SceneObject& object);
// The same for a rectangle in the object's own space (a part of its rectangle).
Rect screen_bounds(const Placement& place, const Rect& local);
Vec2 screen_center(const SceneObject& object);

// Points between layout space and the object's own space (pivot at the origin). A point
// cannot be brought into a space flattened by a zero scale: the result is then (0, 0).
Vec2 screen_to_local(const SceneObject& object, Vec2 screen_point);
Vec2 local_to_screen(const SceneObject& object, Vec2 local_point);

// The pivot's place in layout space, and moving the object so that its pivot lands on a point.
Vec2 world_position(const SceneObject& object);
void set_world_position(SceneObject& object, Vec2 screen_point);
// Rotation on screen in degrees, counter-clockwise: the object's own plus its ancestors'.
float world_rotation(const SceneObject& object);
void set_world_rotation(SceneObject& object, float degrees);

// Sets the size along one axis (0: x, 1: y) under the current anchors: the size delta becomes
// whatever makes the rectangle that long, and the pivot stays where it is.
void set_size_with_current_anchors(SceneObject& object, int axis, float size);

// Moves `object` under `parent` (empty: the top level) at sibling `index` (-1: last) so that it
// stays where it was on screen: same pivot point, size, rotation and scale on screen. The
// anchors and pivot keep their values; the anchored position, size delta, rotation and scale
// are recomputed. A parent flattened by a zero scale cannot hold a place; the fields are then
// kept as they are, as with SceneObject::set_parent.
void set_parent_keep_place(SceneObject& object, ObjectRef parent, int index = -1);

// Moves a freshly loaded template instance under `parent` (last among its children) at scale 1,
// whatever scale the template was saved with: rows handed to a parent's layout group. With a
// position, its pivot also goes to that anchored position: cards, marks and labels put on a
// spot of the parent.
void place_under(SceneObject& object, ObjectRef parent);
void place_under(SceneObject& object, ObjectRef parent, Vec2 anchored_position);

// Layout space has y up from the canvas' lower edge; the driver's tree and the window speak
// in pixels from the top left corner.
inline Rect to_top_left(Rect r) { return {r.x, kCanvasRect.height - (r.y + r.height), r.width, r.height}; }
inline Vec2 from_top_left(Vec2 p) { return {p.x, kCanvasRect.height - p.y}; }

}  // namespace engine
