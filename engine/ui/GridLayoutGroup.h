// Children in cells of one size, filled row by row (or column by column) from a start corner.
// How many fit across comes from the group's width unless a column or row count is fixed; the
// group asks for the height its rows need, so a ContentSizeFitter can grow it with its items.
//
//   GridLayoutGroup cell_size=200,260 spacing=16,16 constraint=columns constraint_count=5
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class GridCorner : uint8_t { TopLeft, TopRight, BottomLeft, BottomRight };
enum class GridAxis : uint8_t { Horizontal, Vertical };
enum class GridConstraint : uint8_t { Flexible, FixedColumns, FixedRows };

class GridLayoutGroup final : public LayoutGroup {
 public:
  GridLayoutGroup() = default;
  std::string_view kind() const override { return "GridLayoutGroup"; }
  // cell_size, spacing ("x,y"), start_corner (top_left, top_right, bottom_left, bottom_right),
  // start_axis (horizontal or vertical), constraint (flexible, columns or rows),
  // constraint_count, padding, child_alignment.
  bool set_property(std::string_view name, std::string_view value) override;

  Vec2 cell_size() const { return m_cell; }
  void set_cell_size(Vec2 size) { m_cell = size; }
  Vec2 spacing() const { return m_spacing; }
  void set_spacing(Vec2 spacing) { m_spacing = spacing; }
  GridCorner start_corner() const { return m_corner; }
  void set_start_corner(GridCorner corner) { m_corner = corner; }
  GridAxis start_axis() const { return m_axis; }
  void set_start_axis(GridAxis axis) { m_axis = axis; }
  GridConstraint constraint() const { return m_constraint; }
  void set_constraint(GridConstraint constraint, int count = 1);
  int constraint_count() const { return m_count; }

  void compute_sizes(int axis, LayoutContext& context) override;
  void arrange(int axis, LayoutContext& context) override;

 private:
  // How many cells fit along an axis of the given length, at least one.
  int fitting(int axis, float length) const;

  Vec2 m_cell{100, 100};
  Vec2 m_spacing{0, 0};
  GridCorner m_corner = GridCorner::TopLeft;
  GridAxis m_axis = GridAxis::Horizontal;
  GridConstraint m_constraint = GridConstraint::Flexible;
  int m_count = 2;
};

}  // namespace engine
