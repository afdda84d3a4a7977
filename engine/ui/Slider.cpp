/*
 * Keeps a number within a range and shows it through the anchors of a fill and a handle. Pointer
 * positions become a fraction of the track, then a value, and reach set() like values from code;
 * it clamps, redraws and notifies in that order. Template loading is the exception: set_property
 * stores raw values and awake clamps them without notifying.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/PropertyValues.h"
#include "engine/ui/Axis.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/Placement.h"
#include "engine/ui/WidgetProperties.h"

namespace engine {

namespace {

bool vertical(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom; }
bool reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }

}  // namespace

// The ends may be given in either order, but std::clamp needs the lower one first.
float Slider::clamped(float value) const {
  const float lo = std::min(m_min, m_max), hi = std::max(m_min, m_max);
  float v = std::clamp(value, lo, hi);
  if (m_whole_numbers) v = std::round(v);
  return v;
}

void Slider::set(float value, Notify notify) {
  if (std::isnan(value)) return;
  const float v = clamped(value);
  // Compared after clamping and rounding: with whole numbers, setting 3.4 on a slider at 3 changes
  // nothing and calls no listener.
  if (v == m_value) return;
  m_value = v;
  // The visuals come first, so listeners find the fill and handle already at the new value.
  update_visuals();
  if (notify == Notify::Yes) m_on_value_changed.invoke(v);
}

void Slider::set_range(float min, float max) {
  m_min = min;
  m_max = max;
  set(m_value, Notify::Yes);
  // Needed even if the value stayed the same, as set() then returns early: 5 is half of 0 to 10
  // but a quarter of 0 to 20.
  update_visuals();
}

void Slider::set_whole_numbers(bool whole) {
  m_whole_numbers = whole;
  set(m_value, Notify::Yes);
}

void Slider::set_direction(SliderDirection direction) {
  m_direction = direction;
  update_visuals();
}

// Equal ends give 0 instead of a division by zero. Swapped ends work too: from 10 to 0, a value of
// 7.5 reads 0.25.
float Slider::normalized_value() const {
  if (m_max == m_min) return 0;
  return std::clamp((m_value - m_min) / (m_max - m_min), 0.0f, 1.0f);
}

void Slider::set_normalized_value(float t) { set_value(m_min + (m_max - m_min) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::set_fill_object(ObjectRef fill) {
  m_fill = fill;
  update_visuals();
}

void Slider::set_handle_object(ObjectRef handle) {
  m_handle = handle;
  update_visuals();
}

// Touches only the anchors along the slider's axis. At fraction 0.3 from right to left, the fill
// spans 0.7 to 1 and the handle sits at 0.7.
void Slider::update_visuals() {
  const float t = normalized_value();
  const int axis = vertical(m_direction) ? 1 : 0;
  const bool back = reversed(m_direction);
  if (SceneObject* fill = world().get(m_fill)) {
    LayoutRect& r = fill->rect();
    along(r.anchor_min, axis) = back ? 1 - t : 0;
    along(r.anchor_max, axis) = back ? 1 : t;
  }
  if (SceneObject* handle = world().get(m_handle)) {
    LayoutRect& r = handle->rect();
    along(r.anchor_min, axis) = along(r.anchor_max, axis) = back ? 1 - t : t;
  }
}

void Slider::set_from_pointer(Vec2 position) {
  // The track: where the handle or the fill moves.
  const SceneObject* track = &object();
  // The handle's parent is preferred to the fill's, so the pointer is measured along the same
  // rectangle in which the handle's anchors are placed.
  if (SceneObject* h = world().get(m_handle); h && h->parent_object())
    track = h->parent_object();
  else if (SceneObject* f = world().get(m_fill); f && f->parent_object())
    track = f->parent_object();
  const Placement p = placement(*track);
  if (!p.to_screen.invertible()) return;
  const Vec2 local = p.to_screen.inverse().apply(position);
  const bool v = vertical(m_direction);
  const float length = v ? p.rect.height : p.rect.width;
  if (length <= 0) return;
  // A track starting at -100 and 200 wide, touched at local x -50, gives 0.25, or 0.75 when
  // reversed. Positions beyond the ends clamp to them.
  float t = ((v ? local.y - p.rect.y : local.x - p.rect.x) / length);
  t = std::clamp(t, 0.0f, 1.0f);
  set_normalized_value(reversed(m_direction) ? 1 - t : t);
}

// An activation without a position leaves the value alone.
void Slider::activate(PointerInput&, std::optional<Vec2> at) {
  if (at) set_from_pointer(*at);
}

void Slider::pointer_drag(const PointerEvent& event, PointerInput&) {
  // Checked on each drag event, so a slider made inert in mid-drag stops following the pointer.
  if (interactable_now()) set_from_pointer(event.position);
}

void Slider::awake() {
  Selectable::awake();
  if (!m_fill_path.empty()) m_fill = require_path(object(), m_fill_path, kind(), "fill").ref();
  if (!m_handle_path.empty()) m_handle = require_path(object(), m_handle_path, kind(), "handle").ref();
  // Assigned directly and not through set(), so loading calls no listeners.
  m_value = clamped(m_value);
  update_visuals();
}

bool Slider::set_property(std::string_view name, std::string_view value) {
  if (set_selectable_property(name, value)) return true;
  // Template values are taken as written; awake() clamps them once all are known.
  if (name == "min") {
    m_min = property_float(value);
  } else if (name == "max") {
    m_max = property_float(value);
  } else if (name == "value") {
    // Clamping here would depend on the order of the properties: a value of 5 read before a max of
    // 10 would be cut to the default maximum of 1.
    m_value = property_float(value);
  } else if (name == "whole_numbers") {
    m_whole_numbers = property_bool(value);
  } else if (name == "direction") {
    m_direction = property_choice<SliderDirection>(value, {{"left_to_right", SliderDirection::LeftToRight},
                                                          {"right_to_left", SliderDirection::RightToLeft},
                                                          {"bottom_to_top", SliderDirection::BottomToTop},
                                                          {"top_to_bottom", SliderDirection::TopToBottom}});
  } else if (name == "fill") {
    m_fill_path.assign(value.data(), value.size());
  } else if (name == "handle") {
    m_handle_path.assign(value.data(), value.size());
  } else {
    return false;
  }
  return true;
}

}  // namespace engine
