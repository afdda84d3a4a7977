// Layout groups place their children: in a row, in a column or in a grid, inside a padding,
// at an alignment, with spacing. A row or column either leaves each child its own size or
// controls it (the child's preferred size, plus a share of spare room by flexibility); a grid
// gives every child the cell size. A group also reports the size its children need, which a
// ContentSizeFitter on the same object turns into its own size (a list that grows with its
// rows). The layout pass runs the groups every frame; the children it places get their anchors
// set to the group's top left corner.
//
//   VerticalLayoutGroup spacing=12 padding=20 child_alignment=top control_width=true
//   GridLayoutGroup cell_size=200,260 spacing=16,16 constraint=columns constraint_count=5
#pragma once

#include "engine/ui/LayoutContext.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetProperties.h"

namespace engine {

class LayoutGroup : public Widget {
 public:
  static constexpr uint32_t kRole = kRoleLayoutGroup;
  using RoleClass = LayoutGroup;

  const Padding& padding() const { return m_padding; }
  void set_padding(const Padding& padding) { m_padding = padding; }
  Alignment child_alignment() const { return m_alignment; }
  void set_child_alignment(Alignment alignment) { m_alignment = alignment; }

  // The layout pass along one axis (0: x, 1: y): first, with every child's sizes known, what
  // the group needs; then, with its own size known, the children's places.
  virtual void compute_sizes(int axis, LayoutContext& context) = 0;
  virtual void arrange(int axis, LayoutContext& context) = 0;

  LayoutSizes computed_sizes(int axis) const { return m_computed[axis]; }
  bool layout_sizes(int axis, LayoutContext&, LayoutSizes& out) override {
    out = m_computed[axis];
    return true;
  }

 protected:
  LayoutGroup() : Widget(kRoleLayoutGroup | kRoleLayoutSource) {}
  // padding, child_alignment.
  bool set_group_property(std::string_view name, std::string_view value);

  // Where content `required` long (padding excluded) starts along an axis, from the left or
  // the top edge, so that it sits at the child alignment.
  float start_offset(int axis, float required) const;
  // Places a child `position` from the group's left (axis 0) or top (axis 1) edge, setting its
  // length along the axis too when `size` is given.
  static void place(SceneObject& child, int axis, float position, float size);
  static void place(SceneObject& child, int axis, float position);

  LayoutSizes m_computed[2] = {{0, 0, 0}, {0, 0, 0}};

 private:
  Padding m_padding;
  Alignment m_alignment = Alignment::TopLeft;
};

// A row (horizontal) or a column (vertical).
class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return m_spacing; }
  void set_spacing(float spacing) { m_spacing = spacing; }
  // Whether the group sets its children's size along an axis, and whether it gives every
  // child a share of spare room even if the child asks for none.
  bool control_size(int axis) const { return m_control[axis]; }
  void set_control_size(int axis, bool control) { m_control[axis] = control; }
  bool force_expand(int axis) const { return m_expand[axis]; }
  void set_force_expand(int axis, bool expand) { m_expand[axis] = expand; }

  void compute_sizes(int axis, LayoutContext& context) override;
  void arrange(int axis, LayoutContext& context) override;

 protected:
  explicit LinearLayoutGroup(bool vertical) : m_vertical(vertical) {}
  // spacing, control_width, control_height, expand_width, expand_height, padding,
  // child_alignment.
  bool set_linear_property(std::string_view name, std::string_view value);

 private:
  LayoutSizes child_sizes(const SceneObject& child, int axis, LayoutContext& context) const;

  bool m_vertical;
  float m_spacing = 0;
  bool m_control[2] = {false, false};
  bool m_expand[2] = {false, false};
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
  std::string_view kind() const override { return "HorizontalLayoutGroup"; }
  bool set_property(std::string_view name, std::string_view value) override {
    return set_linear_property(name, value);
  }
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
  std::string_view kind() const override { return "VerticalLayoutGroup"; }
  bool set_property(std::string_view name, std::string_view value) override {
    return set_linear_property(name, value);
  }
};

}  // namespace engine
