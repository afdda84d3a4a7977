/*
 * Turns the number of children and the cell size into the sizes the grid asks for and a place for
 * each child. The x axis has to be finished before the y axis: a flexible grid counts its rows
 * from the width its rectangle has by then, and the y step of arranging sets the positions on both
 * axes. Each child's index gives its column and row, which are then mirrored for the start corner.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/Error.h"
#include "engine/assets/PropertyValues.h"
#include "engine/ui/Axis.h"
#include "engine/ui/Placement.h"

namespace engine {

namespace {

// Rounds up for counts of zero or more: 7 over 3 gives 3. A divisor of zero or less returns n
// instead of dividing.
int ceil_div(int n, int d) { return d <= 0 ? n : n / d + (n % d != 0 ? 1 : 0); }

}  // namespace

void GridLayoutGroup::set_constraint(GridConstraint constraint, int count) {
  m_constraint = constraint;
  // The count is used as a divisor, so it stays at least 1.
  m_count = std::max(count, 1);
}

int GridLayoutGroup::fitting(int axis, float length) const {
  const float step = along(m_cell, axis) + along(m_spacing, axis);
  // Cells that take no room fit without limit, and the division below is avoided. Callers cut the
  // result down to the number of children.
  if (step <= 0) return INT_MAX;
  const float inner = length - (axis == 0 ? padding().horizontal() : padding().vertical());
  // n cells have only n - 1 gaps, so one extra spacing is added to make each cell cost a whole
  // step. An inner width of 316 with cells of 100 and spacing 8 gives 324 / 108 = 3. The small
  // addend keeps rounding from losing a cell that fits exactly.
  const float n = std::floor((inner + along(m_spacing, axis) + 0.001f) / step);
  // Bounded before the cast, since converting a float beyond the range of int is undefined.
  // Not-a-number fails the first test and gives 1.
  return n >= 1 ? (n < 2.0e9f ? static_cast<int>(n) : 2000000000) : 1;
}

void GridLayoutGroup::compute_sizes(int axis, LayoutContext& context) {
  const int n = static_cast<int>(context.layout_children(object()).size());
  const float padding_along = axis == 0 ? padding().horizontal() : padding().vertical();
  auto extent = [&](int cells) {
    return padding_along + (along(m_cell, axis) + along(m_spacing, axis)) * cells - along(m_spacing, axis);
  };
  if (axis == 0) {
    int min_columns = 1, preferred_columns;
    if (m_constraint == GridConstraint::FixedColumns) {
      min_columns = preferred_columns = m_count;
    } else if (m_constraint == GridConstraint::FixedRows) {
      min_columns = preferred_columns = ceil_div(n, m_count);
    } else {
      // A flexible grid can shrink to one column but prefers a nearly square shape: 10 children
      // ask for 4 columns.
      preferred_columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    }
    m_computed[0] = {extent(min_columns), extent(preferred_columns), 0};
    return;
  }
  int rows;
  if (m_constraint == GridConstraint::FixedColumns)
    rows = ceil_div(n, m_count);
  else if (m_constraint == GridConstraint::FixedRows)
    rows = m_count;
  else
    rows = ceil_div(n, fitting(0, rect_size(object()).x));
  const float height = extent(rows);
  // Minimum and preferred are equal, so the grid does not offer to be squeezed below the height of
  // its rows.
  m_computed[1] = {height, height, 0};
}

void GridLayoutGroup::arrange(int axis, LayoutContext& context) {
  const auto& children = context.layout_children(object());
  // Along x only the cell width is set; the y step places everything once the widths are final.
  if (axis == 0) {
    for (SceneObject* child : children) {
      LayoutRect& r = child->rect();
      // With both anchors on the left edge, size_delta is the width itself and not a difference
      // from the parent's width.
      r.anchor_min.x = r.anchor_max.x = 0;
      r.size_delta.x = m_cell.x;
    }
    return;
  }
  const int n = static_cast<int>(children.size());
  // The clamps below need an upper bound of at least 1.
  if (n == 0) return;
  const Vec2 size = rect_size(object());
  int columns, rows;
  if (m_constraint == GridConstraint::FixedColumns) {
    columns = m_count;
    rows = ceil_div(n, columns);
  } else if (m_constraint == GridConstraint::FixedRows) {
    rows = m_count;
    columns = ceil_div(n, rows);
  } else {
    columns = fitting(0, size.x);
    rows = fitting(1, size.y);
  }
  const int per_line = m_axis == GridAxis::Horizontal ? columns : rows;
  // The cells really occupied, so that alignment moves the visible block and not the empty cells
  // that would also fit. Two children in a row with room for five use 2 columns and 1 row.
  int used_columns, used_rows;
  if (m_axis == GridAxis::Horizontal) {
    used_columns = std::clamp(columns, 1, n);
    used_rows = std::clamp(rows, 1, ceil_div(n, std::max(per_line, 1)));
  } else {
    used_rows = std::clamp(rows, 1, n);
    used_columns = std::clamp(columns, 1, ceil_div(n, std::max(per_line, 1)));
  }
  const float required_x = used_columns * m_cell.x + (used_columns - 1) * m_spacing.x;
  const float required_y = used_rows * m_cell.y + (used_rows - 1) * m_spacing.y;
  const float start_x = start_offset(0, required_x), start_y = start_offset(1, required_y);
  const bool from_right = m_corner == GridCorner::TopRight || m_corner == GridCorner::BottomRight;
  const bool from_bottom = m_corner == GridCorner::BottomLeft || m_corner == GridCorner::BottomRight;
  for (int i = 0; i < n; ++i) {
    // With 3 cells per line, child 5 lands in column 2, row 1 when filling by rows, and in column
    // 1, row 2 when filling by columns.
    int x, y;
    if (m_axis == GridAxis::Horizontal) {
      x = i % std::max(per_line, 1);
      y = i / std::max(per_line, 1);
    } else {
      x = i / std::max(per_line, 1);
      y = i % std::max(per_line, 1);
    }
    // Mirrored within the used cells: of 3 used columns, column 0 becomes column 2.
    if (from_right) x = used_columns - 1 - x;
    if (from_bottom) y = used_rows - 1 - y;
    place(*children[i], 0, start_x + (m_cell.x + m_spacing.x) * x, m_cell.x);
    place(*children[i], 1, start_y + (m_cell.y + m_spacing.y) * y, m_cell.y);
  }
}

bool GridLayoutGroup::set_property(std::string_view name, std::string_view value) {
  if (set_group_property(name, value)) return true;
  if (name == "cell_size") {
    m_cell = property_vec2(value);
  } else if (name == "spacing") {
    m_spacing = property_vec2(value);
  } else if (name == "start_corner") {
    m_corner = property_choice<GridCorner>(value, {{"top_left", GridCorner::TopLeft},
                                                  {"top_right", GridCorner::TopRight},
                                                  {"bottom_left", GridCorner::BottomLeft},
                                                  {"bottom_right", GridCorner::BottomRight}});
  } else if (name == "start_axis") {
    m_axis = property_choice<GridAxis>(value, {{"horizontal", GridAxis::Horizontal}, {"vertical", GridAxis::Vertical}});
  } else if (name == "constraint") {
    m_constraint = property_choice<GridConstraint>(value, {{"flexible", GridConstraint::Flexible},
                                                          {"columns", GridConstraint::FixedColumns},
                                                          {"rows", GridConstraint::FixedRows}});
  } else if (name == "constraint_count") {
    const int count = property_int(value);
    // A bad count in a property is reported, whereas set_constraint quietly raises it to 1.
    if (count < 1) throw base::DataError("expected a count of at least 1, found \"" + std::string(value) + "\"");
    m_count = count;
  } else {
    return false;
  }
  return true;
}

}  // namespace engine
