/*
 * Measures and places the children of a row or column, one axis at a time. compute_sizes() stores
 * the group's needs in m_computed, and arrange() later reads them back to share out the actual
 * size, so it has to run second for the same axis. Both take their figures from child_sizes(),
 * which keeps the totals and the single children in agreement. Positions are distances from the
 * left or top edge until place() turns them into anchors and offsets.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/assets/PropertyValues.h"
#include "engine/ui/Axis.h"
#include "engine/ui/Placement.h"

namespace engine {

namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

bool LayoutGroup::set_group_property(std::string_view name, std::string_view value) {
  if (name == "padding") {
    m_padding = property_padding(value);
  } else if (name == "child_alignment") {
    m_alignment = property_alignment(value);
  } else {
    return false;
  }
  return true;
}

float LayoutGroup::start_offset(int axis, float required) const {
  const float available = along(rect_size(object()), axis);
  const float with_padding = required + (axis == 0 ? m_padding.horizontal() : m_padding.vertical());
  // Negative when the content is too long; it then overhangs by alignment. With 200 available, 100
  // required, padding of 10 on each side and alignment 0.5, the surplus is 80 and the start 10 +
  // 40 = 50.
  const float surplus = available - with_padding;
  const float alignment = axis == 0 ? alignment_x(m_alignment) : alignment_from_top(m_alignment);
  return (axis == 0 ? m_padding.left : m_padding.top) + surplus * alignment;
}

void LayoutGroup::place(SceneObject& child, int axis, float position, float size) {
  LayoutRect& r = child.rect();
  // Anchored at the group's left (x) or top (y) edge, so that the position is a distance.
  along(r.anchor_min, axis) = along(r.anchor_max, axis) = axis == 0 ? 0.0f : 1.0f;
  // With both anchors on one point, the size delta is the whole length.
  along(r.size_delta, axis) = size;
  // The anchored position belongs to the pivot, not the edge: position 10, size 40 and pivot 0.5
  // give 30 on x. On y they give -30, because y points up and the distance runs down.
  along(r.anchored_position, axis) =
      axis == 0 ? position + size * r.pivot.x : -position - size * (1 - r.pivot.y);
}

void LayoutGroup::place(SceneObject& child, int axis, float position) {
  // The present length is read before the anchors change and is then written back, so the child
  // keeps its size.
  place(child, axis, position, along(rect_size(child), axis));
}

LayoutSizes LinearLayoutGroup::child_sizes(const SceneObject& child, int axis, LayoutContext& context) const {
  LayoutSizes s;
  if (m_control[axis]) {
    s = context.sizes_of(child, axis);
  } else {
    // A child the group does not control counts with its current size, which can neither shrink
    // nor grow.
    s.min = s.preferred = along(rect_size(child), axis);
    s.flexible = 0;
  }
  // Without control, the expanded share widens the child's slot, not the child; arrange() aligns
  // it inside.
  if (m_expand[axis]) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

void LinearLayoutGroup::compute_sizes(int axis, LayoutContext& context) {
  const float padding = axis == 0 ? this->padding().horizontal() : this->padding().vertical();
  // True for a column's width and a row's height. There the largest child decides; along the other
  // axis the children add up.
  const bool across = m_vertical != (axis == 1);  // the axis the children do not follow
  LayoutSizes total{padding, padding, 0};
  const auto& children = context.layout_children(object());
  for (SceneObject* child : children) {
    const LayoutSizes s = child_sizes(*child, axis, context);
    if (across) {
      total.min = std::max(total.min, s.min + padding);
      total.preferred = std::max(total.preferred, s.preferred + padding);
      total.flexible = std::max(total.flexible, s.flexible);
    } else {
      total.min += s.min + m_spacing;
      total.preferred += s.preferred + m_spacing;
      total.flexible += s.flexible;
    }
  }
  if (!across && !children.empty()) {
    // The loop added a spacing after each child, one too many. Three children of 30 with spacing 5
    // and padding 20 in total need 20 + 105 - 5 = 120.
    total.min -= m_spacing;
    total.preferred -= m_spacing;
  }
  total.preferred = std::max(total.preferred, total.min);
  m_computed[axis] = total;
}

void LinearLayoutGroup::arrange(int axis, LayoutContext& context) {
  const float size = along(rect_size(object()), axis);
  const bool across = m_vertical != (axis == 1);
  const float alignment = axis == 0 ? alignment_x(child_alignment()) : alignment_from_top(child_alignment());
  const auto& children = context.layout_children(object());
  if (across) {
    const float inner = size - (axis == 0 ? padding().horizontal() : padding().vertical());
    for (SceneObject* child : children) {
      const LayoutSizes s = child_sizes(*child, axis, context);
      // A flexible child fills the inner size, another stops at its preferred size: with 180
      // inside and preferred 50 they get 180 and 50. Neither goes below its minimum.
      const float space = std::clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
      const float start = start_offset(axis, space);
      if (m_control[axis])
        place(*child, axis, start, space);
      else
        place(*child, axis, start + (space - along(rect_size(*child), axis)) * alignment);
    }
    return;
  }

  // Along the children's own axis: from min towards preferred as room allows, then the spare
  // room shared by flexibility; without flexible children the block sits at the alignment.
  const LayoutSizes total = m_computed[axis];
  float position = axis == 0 ? padding().left : padding().top;
  float per_flexible = 0;
  // The totals already include padding and spacing, so they compare directly with the group's full
  // size.
  const float surplus = size - total.preferred;
  if (surplus > 0) {
    if (total.flexible == 0)
      position = start_offset(axis, total.preferred - (axis == 0 ? padding().horizontal() : padding().vertical()));
    else
      per_flexible = surplus / total.flexible;
  }
  float blend = 0;
  // With total min 100, preferred 200 and size 150 the blend is 0.5, so a child of min 20 and
  // preferred 60 gets 40. Equal totals would divide by zero and need no blend. Below the total
  // minimum, children keep their minimums and run past the edge.
  if (total.min != total.preferred) blend = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
  for (SceneObject* child : children) {
    const LayoutSizes s = child_sizes(*child, axis, context);
    const float child_size = lerp(s.min, s.preferred, blend) + s.flexible * per_flexible;
    if (m_control[axis])
      place(*child, axis, position, child_size);
    else
      place(*child, axis, position + (child_size - along(rect_size(*child), axis)) * alignment);
    // Advances by the slot, not by the child's own length, so an uncontrolled child does not shift
    // the ones after it.
    position += child_size + m_spacing;
  }
}

bool LinearLayoutGroup::set_linear_property(std::string_view name, std::string_view value) {
  // The shared group properties are tried first; false at the end means neither level knows the
  // name.
  if (set_group_property(name, value)) return true;
  if (name == "spacing") {
    m_spacing = property_float(value);
  } else if (name == "control_width") {
    m_control[0] = property_bool(value);
  } else if (name == "control_height") {
    m_control[1] = property_bool(value);
  } else if (name == "expand_width") {
    m_expand[0] = property_bool(value);
  } else if (name == "expand_height") {
    m_expand[1] = property_bool(value);
  } else {
    return false;
  }
  return true;
}

}  // namespace engine
