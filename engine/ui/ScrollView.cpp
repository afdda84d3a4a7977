/*
 * Moves a content rectangle behind a viewport by changing its anchored position. Wheel steps,
 * drags and normalized positions all become a delta in viewport space, which move_content converts
 * to the content's parent space. With clamped movement, bounds then measures the moved content
 * again and clamp_offset yields the correction that closes a gap. moved comes last and compares
 * against the position saved at the start, so listeners hear the net result and not the steps
 * between.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/PropertyValues.h"
#include "engine/ui/Axis.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/Placement.h"
#include "engine/ui/WidgetProperties.h"

namespace engine {

namespace {

constexpr float kSlack = 0.001f;  // gaps smaller than this are rounding, not gaps


}  // namespace

// Goes through this->viewport(), since the parameter hides the method and an empty reference must
// fall back to the scroll view's own object, which then gets the mask.
void ScrollView::set_viewport(ObjectRef viewport) {
  m_viewport = viewport;
  if (SceneObject* v = world().get(this->viewport()); v && !find_widget<RectMask>(*v)) v->add_component<RectMask>();
}

// Returns false, with both outputs untouched, when either object is gone or the viewport's
// transform can't be inverted; callers must not read them then.
bool ScrollView::bounds(Bounds& view, Bounds& content) const {
  const SceneObject* v = world().get(viewport());
  const SceneObject* c = world().get(m_content);
  if (!v || !c) return false;
  const Placement pv = placement(*v);
  const Placement pc = placement(*c);
  if (!pv.to_screen.invertible()) return false;
  view = {{pv.rect.x, pv.rect.y}, {pv.rect.x + pv.rect.width, pv.rect.y + pv.rect.height}};

  // Goes from content space to the screen and back into viewport space, so the two rectangles
  // compare in the same units however each is scaled.
  const Transform2D to_view = pv.to_screen.inverse() * pc.to_screen;
  const Rect& r = pc.rect;
  // All four corners are needed: under a rotation any of them can be the outermost, and the
  // content's bounds are the upright box around them.
  const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  content.min = content.max = to_view.apply(corners[0]);
  for (const Vec2& corner : corners) {
    const Vec2 p = to_view.apply(corner);
    content.min = {std::min(content.min.x, p.x), std::min(content.min.y, p.y)};
    content.max = {std::max(content.max.x, p.x), std::max(content.max.y, p.y)};
  }
  // Content smaller than the view behaves as if it were the view's size, grown away from its
  // pivot: a list pivoted at its top stays at the top.
  const Vec2 pivot = c->rect().pivot;
  // View 100 high, content 60, pivot y 1: the excess of 40 lowers min by 40 and max by 0, so the
  // top edge stays. After this the content is at least as large as the view on both axes, apart
  // from rounding.
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = along(view.size(), axis) - along(content.size(), axis);
    if (excess <= 0) continue;
    const float p = along(pivot, axis);
    along(content.min, axis) -= excess * p;
    along(content.max, axis) += excess * (1 - p);
  }
  return true;
}

// Does nothing for a zero delta, a missing object or a parent transform that can't be inverted. It
// neither clamps nor notifies; callers do both.
void ScrollView::move_content(Vec2 delta) {
  SceneObject* c = world().get(m_content);
  SceneObject* v = world().get(viewport());
  if (!c || !v || (delta.x == 0 && delta.y == 0)) return;
  // The delta travels as a vector, through the viewport's transform to the screen and then through
  // the inverse of the parent's, because anchored_position is measured in the parent's space.
  const Vec2 on_screen = placement(*v).to_screen.apply_vector(delta);
  const SceneObject* parent = c->parent_object();
  const Placement pp = parent ? placement(*parent) : canvas_placement();
  if (!pp.to_screen.invertible()) return;
  c->rect().anchored_position = c->rect().anchored_position + pp.to_screen.inverse().apply_vector(on_screen);
}

// View 0 to 100, content 20 to 220: min_offset is -20 and moves the content to 0 to 200. Content
// -130 to 70: max_offset is 30 and moves it to -100 to 100. Both gaps can't occur at once because
// bounds has grown small content to the view's size. A disabled axis gets no correction.
Vec2 ScrollView::clamp_offset(const Bounds& view, const Bounds& content) const {
  Vec2 offset;
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? m_horizontal : m_vertical)) continue;
    const float min_offset = along(view.min, axis) - along(content.min, axis);
    const float max_offset = along(view.max, axis) - along(content.max, axis);
    if (min_offset < -kSlack)
      along(offset, axis) = min_offset;
    else if (max_offset > kSlack)
      along(offset, axis) = max_offset;
  }
  return offset;
}

// An exact comparison with the position before the whole operation: a drag against the end that
// clamping undoes fully calls no listener.
void ScrollView::moved(Vec2 before) {
  const SceneObject* c = world().get(m_content);
  if (c && c->rect().anchored_position != before) m_on_value_changed.invoke(normalized_position());
}

// View 0 to 100 and content -50 to 250: 200 is hidden, the gap is 50, and the result is 0.25.
Vec2 ScrollView::normalized_position() const {
  Bounds view, content;
  if (!bounds(view, content)) return {0, 0};
  Vec2 out;
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = along(content.size(), axis) - along(view.size(), axis);
    const float gap = along(view.min, axis) - along(content.min, axis);
    // With nothing hidden the division would be by about zero, so the answer is 0, or 1 when the
    // content's low edge lies below the view's by more than the slack.
    along(out, axis) = hidden <= kSlack ? (gap > kSlack ? 1.0f : 0.0f) : gap / hidden;
  }
  return out;
}

void ScrollView::set_normalized_position(Vec2 position) {
  SceneObject* c = world().get(m_content);
  Bounds view, content;
  if (!c || !bounds(view, content)) return;
  const Vec2 before = c->rect().anchored_position;
  Vec2 delta;
  for (int axis = 0; axis < 2; ++axis) {
    float t = along(position, axis);
    // NaN skips an axis, so a caller can set one axis and leave the other where it is.
    if (std::isnan(t)) continue;
    if (m_movement == ScrollMovement::Clamped) t = std::clamp(t, 0.0f, 1.0f);
    const float hidden = along(content.size(), axis) - along(view.size(), axis);
    // The inverse of normalized_position: with 200 hidden and the view's low edge at 0, 0.25 puts
    // the content's low edge at -50.
    const float wanted_min = along(view.min, axis) - t * hidden;
    along(delta, axis) = wanted_min - along(content.min, axis);
  }
  move_content(delta);
  // bounds must run again here, since the earlier measurement predates the move.
  if (m_movement == ScrollMovement::Clamped && bounds(view, content)) move_content(clamp_offset(view, content));
  moved(before);
}

Rect ScrollView::clip_rect() const {
  const SceneObject* v = world().get(viewport());
  return v ? screen_rect(*v) : Rect{};
}

void ScrollView::scroll(Vec2 steps) {
  SceneObject* c = world().get(m_content);
  if (!c || !enabled()) return;
  // A list that scrolls one way also takes a wheel movement that is mainly crosswise: steps (2, 0)
  // on a vertical list become (0, 2).
  if (m_vertical && !m_horizontal && std::abs(steps.x) > std::abs(steps.y)) steps = {0, steps.x};
  if (m_horizontal && !m_vertical && std::abs(steps.y) > std::abs(steps.x)) steps = {steps.y, 0};
  // The sign turns steps into content movement: one step up at sensitivity 60 moves the content
  // down by 60, which reveals what lies above.
  Vec2 delta{m_horizontal ? -steps.x * m_sensitivity : 0, m_vertical ? -steps.y * m_sensitivity : 0};
  const Vec2 before = c->rect().anchored_position;
  move_content(delta);
  Bounds view, content;
  if (m_movement == ScrollMovement::Clamped && bounds(view, content)) move_content(clamp_offset(view, content));
  moved(before);
}

// Notifies too when the correction moves the content, so listeners can be called from the layout
// pass.
void ScrollView::clamp_content() {
  if (m_movement != ScrollMovement::Clamped || !enabled()) return;
  SceneObject* c = world().get(m_content);
  Bounds view, content;
  if (!c || !bounds(view, content)) return;
  const Vec2 before = c->rect().anchored_position;
  move_content(clamp_offset(view, content));
  moved(before);
}

void ScrollView::pointer_down(const PointerEvent& event, PointerInput&) {
  SceneObject* c = world().get(m_content);
  SceneObject* v = world().get(viewport());
  if (!c || !v || !enabled()) return;
  const Placement pv = placement(*v);
  if (!pv.to_screen.invertible()) return;
  // Set only after every check has passed, so pointer_drag never works from a start point that
  // wasn't recorded for this press.
  m_dragging = true;
  m_drag_start_pointer = pv.to_screen.inverse().apply(event.position);
  m_drag_start_content = c->rect().anchored_position;
}

void ScrollView::pointer_drag(const PointerEvent& event, PointerInput&) {
  SceneObject* c = world().get(m_content);
  SceneObject* v = world().get(viewport());
  if (!m_dragging || !c || !v) return;
  const Placement pv = placement(*v);
  if (!pv.to_screen.invertible()) return;
  const Vec2 before = c->rect().anchored_position;
  Vec2 delta = pv.to_screen.inverse().apply(event.position) - m_drag_start_pointer;
  if (!m_horizontal) delta.x = 0;
  if (!m_vertical) delta.y = 0;
  // Each event restarts from the content's position at the press and applies the whole distance
  // since then, so clamping errors don't add up. A pointer pulled 30 past the end must come back
  // those 30 before the content moves again.
  c->rect().anchored_position = m_drag_start_content;
  move_content(delta);
  Bounds view, content;
  if (m_movement == ScrollMovement::Clamped && bounds(view, content)) move_content(clamp_offset(view, content));
  moved(before);
}

void ScrollView::pointer_up(const PointerEvent&, PointerInput&) { m_dragging = false; }

// Resolves the paths stored by set_property. Without a viewport path, set_viewport still runs on
// the current reference, because that call is what adds the missing mask.
void ScrollView::awake() {
  if (!m_content_path.empty()) m_content = require_path(object(), m_content_path, kind(), "content").ref();
  if (!m_viewport_path.empty())
    set_viewport(require_path(object(), m_viewport_path, kind(), "viewport").ref());
  else
    set_viewport(m_viewport);
}

// Paths are only stored here and looked up in awake. False tells the caller that the name is
// unknown.
bool ScrollView::set_property(std::string_view name, std::string_view value) {
  if (name == "content") {
    m_content_path.assign(value.data(), value.size());
  } else if (name == "viewport") {
    m_viewport_path.assign(value.data(), value.size());
  } else if (name == "horizontal") {
    m_horizontal = property_bool(value);
  } else if (name == "vertical") {
    m_vertical = property_bool(value);
  } else if (name == "movement") {
    m_movement = property_choice<ScrollMovement>(
        value, {{"clamped", ScrollMovement::Clamped}, {"unrestricted", ScrollMovement::Unrestricted}});
  } else if (name == "scroll_sensitivity") {
    m_sensitivity = property_float(value);
  } else {
    return false;
  }
  return true;
}

}  // namespace engine
