/*
 * Checks the arithmetic between an object's stored fields (anchors, pivot, position, size,
 * rotation, scale) and its place on the canvas, in both directions. The first tests read screen
 * rectangles from given fields; the later ones set a position, size or parent and check which
 * fields change. No layout pass is involved: each query works from the current fields of the
 * object and its parents, so a changed scale shows in the next call. Unless converted to top left
 * coordinates, y grows upwards.
 */
#include "engine/ui/Placement.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/ui/UiFixture.h"

namespace {

using namespace engine;
using engine::test::expect_near;
using engine::test::expect_rect_near;
using engine::test::make;
using engine::test::RectSpec;

// The text names both the object and the trace printed on failure. The rectangle lists lower
// anchor, upper anchor, pivot, position and size, and an empty one is a centred box of 100 × 100.
struct RectCase {
  const char* what;
  RectSpec rect;
  Rect expected;  // on the 1080 × 1920 canvas, lower left origin
};

TEST(Placement, AnchorsPivotPositionAndSizeOnTheCanvas) {
  // With stretched anchors the size is added to the anchored span. In the last case the anchors
  // span 270 to 810, so the width is 540 + 10 = 550 and the left edge, where the pivot is, lies at
  // 270 + 5 = 275.
  const RectCase cases[] = {
      {"centred point anchors", {}, {490, 910, 100, 100}},
      {"lower left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {10, 20, 100, 50}},
      {"upper right corner, pivot there", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}}, {970, 1850, 100, 50}},
      {"lower right corner, pivot (1, 0)", {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {300, 80}}, {780, 0, 300, 80}},
      {"stretched over the parent", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0, 1080, 1920}},
      {"stretched with a margin", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}}, {50, 100, 980, 1720}},
      {"stretched across, pivot at the top", {{0, 0.5f}, {1, 0.5f}, {0.5f, 1}, {0, 0}, {-40, 200}}, {20, 760, 1040, 200}},
      {"part of the width, pivot at the left", {{0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0.5f}, {5, 0}, {10, 100}},
       {275, 910, 550, 100}},
  };
  World world;
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& o = make(world, c.what, {}, c.rect);
    expect_rect_near(screen_rect(o), c.expected);
    expect_near(rect_size(o), {c.expected.width, c.expected.height});
    expect_near(screen_center(o), {c.expected.x + c.expected.width / 2, c.expected.y + c.expected.height / 2});
  }
}

TEST(Placement, ChildrenFollowTheirParentsScaleAndRotation) {
  World world;
  // A parent at (100, 100), 200 × 100, scaled twice: its upper right corner is at (500, 300).
  SceneObject& scaled = make(world, "scaled", {}, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
  // Scaling works about the pivot, here the lower left corner, so (100, 100) stays in place.
  scaled.rect().scale = {2, 2, 1};
  SceneObject& corner = make(world, "corner", scaled.ref(), {{1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {20, 20}});
  expect_near(screen_center(corner), {500, 300});
  expect_rect_near(screen_rect(corner), {480, 280, 40, 40});
  // Local coordinates start at the object's pivot and are in unscaled units, so 10 local units to
  // the right are 20 on screen.
  expect_near(screen_to_local(corner, {500, 300}), {0, 0});
  expect_near(local_to_screen(corner, {10, 0}), {520, 300});

  // Rotated a quarter turn about its centre: the right edge's midpoint points up.
  SceneObject& turned = make(world, "turned", {}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
  // Rotation is in degrees, counterclockwise. The midpoint of the right edge, 100 right of the
  // centre (540, 960), moves to 100 above it.
  turned.rect().rotation = 90;
  SceneObject& edge = make(world, "edge", turned.ref(), {{1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 10}});
  expect_near(screen_center(edge), {540, 1060});
  expect_rect_near(screen_rect(edge), {535, 1050, 10, 20});  // the box around the turned rectangle
  EXPECT_NEAR(world_rotation(edge), 90, 1e-4);
  const std::array<Vec2, 4> corners = screen_corners(turned);
  // The offset (-100, -50) from the centre turns into (50, -100).
  expect_near(corners[0], {590, 860});  // lower left corner, now at the lower right

  // A stretched child takes its size from the parent's rectangle, not from the scale.
  SceneObject& fill = make(world, "fill", scaled.ref(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0}});
  // The local width is 200 - 20 = 180; only the screen rectangle is doubled, to 360.
  expect_near(rect_size(fill), {180, 100});
  expect_rect_near(screen_rect(fill), {120, 100, 360, 200});

  // A zero scale flattens the space: nothing maps back into it.
  scaled.rect().scale = {0, 0, 1};
  expect_near(screen_to_local(corner, {500, 300}), {0, 0});
}

TEST(Placement, WorldPositionAndRotationCanBeSet) {
  World world;
  SceneObject& parent = make(world, "parent", {}, {{0, 0}, {0, 0}, {0, 0}, {200, 300}, {400, 400}});
  parent.rect().rotation = 30;
  parent.rect().scale = {2, 2, 1};
  SceneObject& child = make(world, "child", parent.ref());
  // The target is given in canvas space, so the parent's position, rotation and scale all have to
  // be undone to find the child's own fields.
  set_world_position(child, {700, 900});
  expect_near(world_position(child), {700, 900});
  set_world_rotation(child, -45);
  EXPECT_NEAR(world_rotation(child), -45, 1e-3);
  // The stored rotation is relative to the parent: -45 - 30 = -75.
  EXPECT_NEAR(child.rect().rotation, -75, 1e-3);
}

TEST(Placement, SetSizeWithCurrentAnchorsKeepsThePivot) {
  World world;
  SceneObject& label = make(world, "label", {}, {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 40}});
  // Axis 0 is the width. The pivot is on the right edge, so that edge stays at 1080.
  set_size_with_current_anchors(label, 0, 300);
  expect_rect_near(screen_rect(label), {780, 0, 300, 40});  // grew to the left
  SceneObject& bar = make(world, "bar", {}, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 50}});
  set_size_with_current_anchors(bar, 0, 1000);
  // The anchors span the full 1080, so a width of 1000 is stored as the difference, 1000 - 1080.
  EXPECT_FLOAT_EQ(bar.rect().size_delta.x, -80);
  expect_rect_near(screen_rect(bar), {40, 0, 1000, 50});
}

// Re-parenting must leave every corner where it was, whatever the two chains of scale and
// rotation are; the fields change instead.
TEST(Placement, ReparentingKeepsThePlaceOnScreen) {
  // The rotation and scale of one parent; each case moves the child from one such parent to
  // another.
  struct Chain {
    float rotation;
    Vec3 scale;
  };
  struct ReparentCase {
    const char* what;
    Chain from, to;
    RectSpec child;
  };
  // Uneven scale appears only without rotation. Together they could skew the rectangle, which
  // separate rotation and scale fields cannot express.
  const ReparentCase cases[] = {
      {"plain", {0, {1, 1, 1}}, {0, {1, 1, 1}}, {}},
      {"into a scaled parent", {0, {1, 1, 1}}, {0, {2, 0.5f, 1}}, {}},
      {"out of a scaled parent", {0, {3, 3, 1}}, {0, {1, 1, 1}}, {{0, 0}, {0, 0}, {0, 0}, {15, 5}, {40, 30}}},
      {"between rotated parents", {30, {2, 2, 1}}, {-45, {0.5f, 0.5f, 1}}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.2f, 0.7f}, {10, -20}, {60, 30}}},
      {"stretched child", {0, {1, 1, 1}}, {0, {1.5f, 1.5f, 1}}, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10}}},
  };
  for (const ReparentCase& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    SceneObject& a = make(world, "a", {}, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 400}, {200, 120}});
    a.rect().rotation = c.from.rotation;
    a.rect().scale = c.from.scale;
    SceneObject& b = make(world, "b", {}, {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-250, -300}, {320, 180}});
    b.rect().rotation = c.to.rotation;
    b.rect().scale = c.to.scale;
    SceneObject& child = make(world, "child", a.ref(), c.child);
    // A copy taken before the move, since the call rewrites the child's fields in place.
    const LayoutRect before_fields = child.rect();
    const std::array<Vec2, 4> before = screen_corners(child);

    set_parent_keep_place(child, b.ref());
    EXPECT_EQ(child.parent(), b.ref());
    const std::array<Vec2, 4> after = screen_corners(child);
    // The tolerance allows for float rounding when one parent's transform is applied and the
    // other's is undone.
    for (int i = 0; i < 4; ++i) expect_near(after[i], before[i], 2e-3f);
    // Anchors and pivot must survive the move, so the difference has to go into the other fields.
    EXPECT_EQ(child.rect().anchor_min, before_fields.anchor_min);
    EXPECT_EQ(child.rect().pivot, before_fields.pivot);

    set_parent_keep_place(child, {});  // to the top level
    const std::array<Vec2, 4> top = screen_corners(child);
    // Compared with the corners from before the first move, so errors from both moves together
    // must stay within the tolerance.
    for (int i = 0; i < 4; ++i) expect_near(top[i], before[i], 2e-3f);
  }
}

// Compares exactly, not nearly: when neither parent is rotated or scaled, a rotation of 15 must
// not come back slightly off after a round trip through the parents' transforms.
TEST(Placement, ReparentingWithoutRotationKeepsRotationAndScaleExact) {
  World world;
  SceneObject& a = make(world, "a", {}, {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {500, 500}});
  SceneObject& b = make(world, "b", {}, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {500, 500}});
  SceneObject& child = make(world, "child", a.ref(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {12.5f, -3}, {80, 40}});
  child.rect().rotation = 15;
  child.rect().scale = {1, 1, 1};
  set_parent_keep_place(child, b.ref());
  EXPECT_EQ(child.rect().rotation, 15);
  EXPECT_EQ(child.rect().scale, (Vec3{1, 1, 1}));
  EXPECT_EQ(child.rect().size_delta, (Vec2{80, 40}));
}

// The flight of a gain label: re-parented to the target and then to the layer, both keeping
// the place; the difference of the two anchored positions is the target's place in the layer.
TEST(Placement, FlightDestinationFromTwoReparentings) {
  World world;
  SceneObject& layer = make(world, "上层", {}, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  SceneObject& slot = make(world, "slot", layer.ref(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 700}, {180, 240}});
  SceneObject& target = make(world, "灵石文本", layer.ref(), {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-150, -80}, {240, 60}});
  SceneObject& label = make(world, "收获", slot.ref());

  set_parent_keep_place(label, target.ref());
  // Has to be saved before the next move overwrites it. The label sits at (200, 700) and the
  // target's centre at (930, 1840), so this is (-730, -1140).
  const Vec2 p1 = label.rect().anchored_position;
  set_parent_keep_place(label, layer.ref());
  const Vec2 p2 = label.rect().anchored_position;
  expect_near(screen_center(label), {200, 700});  // still where it started
  // Measured from the layer's centre (540, 960), p2 is (-340, -260). The difference is (390, 880),
  // which leads to (930, 1840), the target's centre.
  label.rect().anchored_position = p2 - p1;
  expect_near(screen_center(label), screen_center(target));
}

TEST(Placement, ReparentingUnderItsOwnChildIsRefusedAndChangesNothing) {
  World world;
  SceneObject& a = make(world, "a");
  SceneObject& b = make(world, "b", a.ref());
  const LayoutRect before = a.rect();
  // The parent loop has to be detected before any field is written; the checks below find the
  // parent and the position unchanged.
  EXPECT_THROW(set_parent_keep_place(a, b.ref()), std::logic_error);
  EXPECT_EQ(a.parent(), ObjectRef{});
  EXPECT_EQ(a.rect().anchored_position, before.anchored_position);
}

TEST(Placement, TopLeftCoordinates) {
  // The flipped y is measured from the canvas top to the rectangle's top edge, so the height
  // counts too: 1920 - 20 - 50 = 1850. A point has no height and gives 1920 - 0.
  expect_rect_near(to_top_left({10, 20, 100, 50}), {10, 1850, 100, 50});
  expect_near(from_top_left({30, 0}), {30, 1920});
}

}  // namespace
