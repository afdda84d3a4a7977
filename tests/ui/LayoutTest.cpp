/*
 * Builds small object trees, runs the layout pass over them and compares the resulting rectangles
 * with sizes worked out by hand. The pass has to run again after a change to a group, a text or a
 * row before the rectangles are read. Coordinates start at the lower left of a 1080 × 1920 canvas,
 * so a column that fills downwards has falling y values. The fixture's measurer gives each
 * character the font size as its width, which keeps text widths predictable; the last test uses
 * real fonts instead.
 */
#include <gtest/gtest.h>

#include "engine/text/TextLayoutCache.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "tests/support/SystemFonts.h"
#include "tests/ui/UiFixture.h"

namespace {

using namespace engine;
using engine::test::expect_near;
using engine::test::expect_rect_near;
using engine::test::make;
using engine::test::make_at;

// The members depend on each other in order: the cache is built on the measurer and the pass
// points to the cache. Members are initialised in the order of declaration, so this order must
// stay.
struct LayoutFixture : ::testing::Test {
  World world;
  engine::test::FixedMeasurer measurer;
  TextLayoutCache texts{measurer};
  LayoutPass pass{&texts};

  // Anchors and pivot are all in the middle, so a child starts centred in its parent with exactly
  // the given size until a group moves it.
  SceneObject& child(SceneObject& parent, const char* name, Vec2 size) {
    return make(world, name, parent.ref(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size});
  }
  // With the default flexible value of -1 a child takes no share of the spare width, as a and c
  // show in the row test.
  LayoutElement& element(SceneObject& o, Vec2 min, Vec2 preferred, Vec2 flexible = {-1, -1}) {
    auto* e = o.add_component<LayoutElement>();
    for (int axis = 0; axis < 2; ++axis) {
      e->set_min(axis, axis == 0 ? min.x : min.y);
      e->set_preferred(axis, axis == 0 ? preferred.x : preferred.y);
      e->set_flexible(axis, axis == 0 ? flexible.x : flexible.y);
    }
    return *e;
  }
};

TEST_F(LayoutFixture, ColumnKeepsChildSizesAndStacksThemFromTheTop) {
  SceneObject& column = make_at(world, "column", {}, {0, 0, 300, 400});
  auto* group = column.add_component<VerticalLayoutGroup>();
  group->set_spacing(10);
  // The 20 is the padding at the top; left and right have 5 each.
  group->set_padding({5, 5, 20, 0});
  SceneObject& a = child(column, "a", {100, 50});
  SceneObject& b = child(column, "b", {120, 80});
  SceneObject& hidden = child(column, "hidden", {100, 500});
  hidden.set_active(false);
  SceneObject& c = child(column, "c", {100, 30});
  SceneObject& ignored = child(column, "ignored", {10, 10});
  ignored.add_component<LayoutElement>()->set_ignore_layout(true);

  pass.run(world);
  // From the top: 400 - 20 - 50 = 330 for a, 330 - 10 - 80 = 240 for b, 240 - 10 - 30 = 200 for c.
  // The hidden child takes neither height nor spacing.
  expect_rect_near(screen_rect(a), {5, 330, 100, 50});
  expect_rect_near(screen_rect(b), {5, 240, 120, 80});
  expect_rect_near(screen_rect(c), {5, 200, 100, 30});
  expect_rect_near(screen_rect(ignored), {145, 195, 10, 10});  // left where it was
  EXPECT_FLOAT_EQ(group->computed_sizes(0).preferred, 130);    // widest child + padding
  EXPECT_FLOAT_EQ(group->computed_sizes(1).preferred, 200);    // 20 + 50 + 10 + 80 + 10 + 30

  // Centred along x inside the padding; a block shorter than the group goes to the middle.
  group->set_child_alignment(Alignment::Center);
  pass.run(world);
  // The three rows with their spacing are 180 tall in a room of 380, so 100 stays free above them:
  // 400 - 20 - 100 - 50 = 230. Along x, 5 + (290 - 100) / 2 = 100.
  expect_rect_near(screen_rect(a), {100, 230, 100, 50});
  expect_rect_near(screen_rect(b), {90, 140, 120, 80});
}

TEST_F(LayoutFixture, RowControllingSizesSharesSpareRoomByFlexibility) {
  SceneObject& row = make_at(world, "row", {}, {0, 0, 500, 120});
  auto* group = row.add_component<HorizontalLayoutGroup>();
  group->set_control_size(0, true);
  group->set_control_size(1, true);
  // Stretches the children to the row's full height of 120, although they prefer 40.
  group->set_force_expand(1, true);
  SceneObject& a = child(row, "a", {1, 1});
  SceneObject& b = child(row, "b", {1, 1});
  SceneObject& c = child(row, "c", {1, 1});
  element(a, {50, 0}, {100, 40});
  element(b, {50, 0}, {100, 40}, {1, -1});
  element(c, {50, 0}, {100, 40});

  pass.run(world);
  // The preferred widths use 300 of 500. The spare 200 goes to b, the only child with a positive
  // flexible width.
  expect_rect_near(screen_rect(a), {0, 0, 100, 120});
  expect_rect_near(screen_rect(b), {100, 0, 300, 120});
  expect_rect_near(screen_rect(c), {400, 0, 100, 120});

  // Too narrow for the preferred sizes: each child goes from its minimum towards its
  // preferred size by the same fraction of the way.
  row.rect().size_delta.x = 225;  // min total 150, preferred 300: half way
  pass.run(world);
  // 50 + 0.5 × (100 - 50) = 75. Flexibility plays no part when room is short, so b gets no more
  // than a.
  expect_near(rect_size(a), {75, 120});
  expect_near(rect_size(b), {75, 120});
  EXPECT_NEAR(screen_rect(c).x, 150, 1e-3);
}

TEST_F(LayoutFixture, FitterSizesALabelToItsTextAndKeepsItsPivot) {
  // The version label: hung from the lower right corner, growing to the left and upwards.
  SceneObject& label = make(world, "版本信息", {}, {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {10, 10}});
  auto* text = label.add_component<Text>();
  text->set_text("版本v0.1.0");  // 8 characters
  text->set_font_size(40);
  auto* fitter = label.add_component<ContentSizeFitter>();
  fitter->set_fit(0, FitMode::PreferredSize);
  fitter->set_fit(1, FitMode::PreferredSize);

  pass.run(world);
  // The height is taken from the same cache the pass uses, since it depends on the measurer's line
  // height. The width is 8 × 40 = 320, just enough for the text.
  const float height = static_cast<float>(texts.get(text->text(), text->style(), 320, 100).height);
  EXPECT_GT(height, 0);
  expect_rect_near(screen_rect(label), {1080 - 320, 0, 320, height});

  // An outline widens the text on every side.
  auto* outline = label.add_component<Outline>();
  outline->set_distance(3);
  pass.run(world);
  // 320 + 2 × 3. The right edge stays at 1080, so the whole gain goes to the left.
  EXPECT_FLOAT_EQ(rect_size(label).x, 326);
  EXPECT_FLOAT_EQ(screen_rect(label).x + screen_rect(label).width, 1080);
}

TEST_F(LayoutFixture, WrappedTextIsMeasuredAtTheWidthTheColumnGivesIt) {
  // Anchor and pivot are at the top left, so the fitter can change the height without moving the
  // top edge.
  SceneObject& column = make(world, "column", {}, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 10}});
  auto* group = column.add_component<VerticalLayoutGroup>();
  // The width has to be settled before the height is asked for: the label's height is only right
  // when measured at the 200 it really gets, not at its preferred 400.
  group->set_control_size(0, true);
  group->set_control_size(1, true);
  column.add_component<ContentSizeFitter>()->set_fit(1, FitMode::PreferredSize);
  SceneObject& label = child(column, "label", {10, 10});
  auto* text = label.add_component<Text>();
  text->set_font_size(40);
  text->set_text("一二三四五六七八九十");  // 400 wide unwrapped: two lines at 200

  pass.run(world);
  const float one_line = static_cast<float>(texts.get("一", text->style(), 200, 100).height);
  expect_near(rect_size(label), {200, rect_size(label).y});
  EXPECT_FLOAT_EQ(rect_size(label).y, static_cast<float>(texts.get(text->text(), text->style(), 200, 1).height));
  // Guards against a height measured for one unwrapped line.
  EXPECT_GT(rect_size(label).y, 1.5f * one_line);
  EXPECT_FLOAT_EQ(rect_size(column).y, rect_size(label).y);
  EXPECT_FLOAT_EQ(screen_rect(column).y + screen_rect(column).height, 1920);  // grew downwards
}

TEST_F(LayoutFixture, GridFillsRowsFromTheStartCorner) {
  SceneObject& grid = make(world, "grid", {}, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {330, 10}});
  auto* group = grid.add_component<GridLayoutGroup>();
  group->set_cell_size({100, 100});
  group->set_spacing({10, 10});
  grid.add_component<ContentSizeFitter>()->set_fit(1, FitMode::PreferredSize);
  SceneObject* cells[7];
  for (int i = 0; i < 7; ++i) cells[i] = &child(grid, "cell", {5, 5});

  pass.run(world);  // 330 wide: three columns, three rows
  // Three columns need 3 × 100 + 2 × 10 = 320, which fits in 330. Seven cells then fill three
  // rows, also 320 tall. The children's own size of 5 × 5 is replaced by the cell size.
  EXPECT_FLOAT_EQ(rect_size(grid).y, 320);
  expect_rect_near(screen_rect(*cells[0]), {0, 1820, 100, 100});
  expect_rect_near(screen_rect(*cells[2]), {220, 1820, 100, 100});
  expect_rect_near(screen_rect(*cells[3]), {0, 1710, 100, 100});
  expect_rect_near(screen_rect(*cells[6]), {0, 1600, 100, 100});

  group->set_start_corner(GridCorner::TopRight);
  group->set_constraint(GridConstraint::FixedColumns, 2);
  pass.run(world);  // two columns of four rows, the first cell at the right
  // Seven cells in two columns make four rows: 4 × 100 + 3 × 10 = 430. The block of 210 stays at
  // the grid's left edge, so the right column begins at 110.
  EXPECT_FLOAT_EQ(rect_size(grid).y, 430);
  expect_rect_near(screen_rect(*cells[0]), {110, 1820, 100, 100});
  expect_rect_near(screen_rect(*cells[1]), {0, 1820, 100, 100});
  expect_rect_near(screen_rect(*cells[6]), {110, 1490, 100, 100});
}

// A list in a scroll view: the content grows with its rows, and the scroll position is
// measured against it.
TEST_F(LayoutFixture, ListContentGrowsWithItsRowsInsideAScrollView) {
  SceneObject& view = make_at(world, "列表", {}, {100, 100, 400, 300});
  // Stretched along the view's top edge with the pivot there: the width follows the view, and
  // added rows extend the content downwards.
  SceneObject& content = make(world, "物品列表", view.ref(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
  auto* group = content.add_component<VerticalLayoutGroup>();
  group->set_spacing(10);
  group->set_control_size(0, true);
  group->set_force_expand(0, true);  // rows as wide as the list
  content.add_component<ContentSizeFitter>()->set_fit(1, FitMode::PreferredSize);
  auto* scroll = view.add_component<ScrollView>();
  scroll->set_content(content.ref());
  for (int i = 0; i < 5; ++i) child(content, "row", {50, 80});

  pass.run(world);
  // Five rows and four gaps: 5 × 80 + 4 × 10.
  EXPECT_FLOAT_EQ(rect_size(content).y, 440);
  expect_rect_near(screen_rect(*content.child(0)), {100, 320, 400, 80});
  expect_near(scroll->normalized_position(), {0, 1});  // at the top

  // Moves the content at once, with no layout pass in between. It is now scrolled by 440 - 300 =
  // 140.
  scroll->set_normalized_position({0, 0});
  EXPECT_FLOAT_EQ(screen_rect(content).y, 100);  // the bottom shows
  child(content, "row", {50, 80});
  pass.run(world);
  EXPECT_FLOAT_EQ(rect_size(content).y, 530);
  // The new row is added below, so the offset of 140 from the top stays while the range grows to
  // 530 - 300 = 230. The position is counted from the bottom: 90 / 230, about 0.39.
  EXPECT_NEAR(scroll->normalized_position().y, (530 - 300 - 140) / 230.0f, 1e-4);

  // Rows go: the content shrinks below the view's height and snaps back to the top.
  for (size_t i = content.child_count(); i-- > 2;) world.destroy_immediate(content.child(i)->ref());
  pass.run(world);
  EXPECT_FLOAT_EQ(rect_size(content).y, 170);
  EXPECT_FLOAT_EQ(screen_rect(content).y + screen_rect(content).height, 400);
}

}  // namespace

namespace {

// Headless runs measure with the real font: a fitted label is as wide as its glyphs are.
TEST(LayoutWithFonts, PreferredWidthComesFromRealGlyphAdvances) {
  engine::TextLayoutCache texts(engine::test::system_fonts());
  engine::LayoutPass pass(&texts);
  engine::World world;
  // Returns a reference into the world, and the first label is still used after the second has
  // been created.
  auto label = [&](const char* s) -> engine::SceneObject& {
    engine::SceneObject& o = engine::test::make(world, s);
    auto* text = o.add_component<engine::Text>();
    text->set_text(s);
    text->set_font_size(40);
    auto* fitter = o.add_component<engine::ContentSizeFitter>();
    fitter->set_fit(0, engine::FitMode::PreferredSize);
    fitter->set_fit(1, engine::FitMode::PreferredSize);
    return o;
  };
  engine::SceneObject& wide = label("灵石灵石");
  engine::SceneObject& narrow = label("1111");
  pass.run(world);
  // The key has to match the label's style in family, weight and size, or the widths would not be
  // comparable.
  const int expected = engine::test::system_fonts().width(engine::FontKey{engine::FontFamily::CjkSans, engine::FontWeight::Regular, 40}, "灵石灵石");
  EXPECT_FLOAT_EQ(engine::rect_size(wide).x, static_cast<float>(expected));
  EXPECT_GT(engine::rect_size(wide).x, 1.5f * engine::rect_size(narrow).x);  // ideographs are full width
  EXPECT_GT(engine::rect_size(wide).y, 40);
}

}  // namespace
