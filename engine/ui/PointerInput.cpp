/*
 * Turns pointer events into widget calls around the state of a single press: the pointer that is
 * down, the widget it holds and whether it has become a drag. A press picks its widget by raycast
 * and a climb through the ancestors, a move may hand the gesture to a scroll view, and a release
 * ends the press state before the widget may act. Widgets remembered between events are kept as
 * component ids and looked up again, because handlers may destroy them. Pointer, wheel and text
 * calls go through deliver, which reports an exception instead of passing it on.
 */
#include "engine/ui/PointerInput.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

namespace {

bool inside(const Placement& p, Vec2 point) {
  // An object flattened by a zero scale has no inverse and cannot be hit. Otherwise the point is
  // taken into the object's own space, so rotated rectangles are tested exactly and not by their
  // bounding box.
  if (!p.to_screen.invertible()) return false;
  return p.rect.contains(p.to_screen.inverse().apply(point));
}

bool is_raycast_target(const SceneObject& object) {
  for (Widget* w : WidgetRange(object))
    if (auto* g = widget_cast<Graphic>(w); g && g->enabled() && g->raycast_target()) return true;
  return false;
}

}  // namespace

template <class Fn>
void PointerInput::deliver(Interactive& target, const char* what, Fn&& fn) {
  // Taken before the call, because target may no longer exist once fn has thrown.
  const ObjectRef object = target.object_ref();
  try {
    fn();
  } catch (...) {
    // Only now is a name worth building; the handler may have destroyed its own object.
    const SceneObject* o = m_world.get(object);
    m_world.report(std::current_exception(), std::string(what) + " on " + (o ? o->name() : std::string("a destroyed object")));
  }
}

ObjectRef PointerInput::raycast(Vec2 position) {
  ObjectRef hit;
  // The walk does not stop at a hit: each later one overwrites it, so the target drawn last, on
  // top, remains.
  m_walker.walk(m_world, [&](const WalkNode& node) {
    if (node.clipped && !node.clip.contains(position)) return false;  // nothing below shows here
    if (node.groups.blocks_raycasts && is_raycast_target(*node.object) && inside(node.placement, position))
      hit = node.object->ref();
    return true;
  });
  return hit;
}

Interactive* PointerInput::handler_at(Vec2 position) {
  SceneObject* hit = m_world.get(raycast(position));
  // What is about to go still covers what lies below for the rest of the frame, but acts on
  // nothing: its panel has closed or its card has been replaced.
  if (!hit || hit->destroy_pending()) return nullptr;
  // The innermost enabled widget wins. One that is enabled but not interactable is still returned
  // and ends the climb; can_act decides later whether it does anything.
  for (SceneObject* o = hit; o; o = o->parent_object())
    for (Widget* w : WidgetRange(*o))
      if (auto* i = widget_cast<Interactive>(w); i && i->enabled()) return i;
  return nullptr;
}

std::optional<Vec2> PointerInput::press_point(const Interactive& target) {
  const SceneObject& o = target.object();
  if (!target.interactable_now() || !o.active_in_hierarchy()) return std::nullopt;
  const Vec2 center = screen_center(o);
  // Asking handler_at rather than testing the rectangle makes this follow the same rules as a real
  // press, covering objects and masks included.
  if (handler_at(center) == &target) return center;
  // The widget's own rectangle may be covered in the middle or hold no graphic; try the
  // graphics below it.
  std::vector<ObjectRef> pending(o.children().rbegin(), o.children().rend());
  while (!pending.empty()) {
    const SceneObject* c = m_world.get(pending.back());
    pending.pop_back();
    if (!c || !c->active_self()) continue;
    if (is_raycast_target(*c)) {
      const Vec2 p = screen_center(*c);
      if (handler_at(p) == &target) return p;
    }
    pending.insert(pending.end(), c->children().rbegin(), c->children().rend());
  }
  return std::nullopt;
}

Interactive* PointerInput::pressed() const {
  return static_cast<Interactive*>(m_world.get(m_pressed));  // the id's generation keeps the kind
}

InputField* PointerInput::focus() const {
  auto* field = static_cast<InputField*>(m_world.get(m_focus));
  // May be null while m_focus is still set, when the field has ended its editing itself or has
  // become inactive.
  return field && field->focused() && field->object().active_in_hierarchy() ? field : nullptr;
}

void PointerInput::set_focus(InputField* field) {
  InputField* old = focus();
  // Setting null goes on when a stale id is left, so that the id is cleared and the sink is told
  // to stop.
  if (old == field && (field || !m_focus)) return;
  // Cleared before end_edit runs, so a handler that asks for the focus or clears it again finds
  // none and does not end the editing twice.
  m_focus = {};
  if (old) deliver(*old, "end of editing", [old] { old->end_edit(); });
  if (field) {
    m_focus = field->id();
    field->begin_edit();
    if (m_sink) m_sink->start_text_input(to_top_left(screen_rect(field->object())));
  } else if (m_sink) {
    m_sink->stop_text_input();
  }
}

bool PointerInput::can_act(const Interactive& target) const {
  const SceneObject& o = target.object();
  return !o.destroy_pending() && o.active_in_hierarchy() && target.interactable_now();
}

bool PointerInput::activate(Interactive& target, std::optional<Vec2> at) {
  if (!can_act(target)) return false;
  deliver(target, "press", [&] { target.activate(*this, at); });
  return true;
}

void PointerInput::press(Vec2 position, int pointer) {
  if (m_pointer >= 0) return;  // one pointer at a time
  // Taken even if the press hits nothing, so other pointers stay out until this one is released or
  // cancelled.
  m_pointer = pointer;
  ++m_presses;
  m_press_position = m_last_position = position;
  m_pressed = {};
  m_dragging = false;
  Interactive* target = handler_at(position);
  // A press anywhere but on the focused field ends its editing, before the press acts.
  if (m_focus && target != focus()) set_focus(nullptr);
  if (!target) return;
  m_pressed = target->id();
  const PointerEvent event{position, position, {0, 0}};
  deliver(*target, "press", [&] { target->pointer_down(event, *this); });
}

void PointerInput::begin_drag() {
  m_dragging = true;
  Interactive* target = pressed();
  // A widget that follows drags keeps the press, and move goes on delivering to it.
  if (!target || target->follows_drag()) return;
  ScrollView* scroll = nullptr;
  for (SceneObject* o = &target->object(); o && !scroll; o = o->parent_object())
    for (Widget* w : WidgetRange(*o))
      if (auto* s = widget_cast<ScrollView>(w); s && s->enabled()) {
        scroll = s;
        break;
      }
  // The id is kept because pointer_cancel below may destroy the scroll view; the pointer is looked
  // up again afterwards. With no scroll view around, nothing stays pressed, and the set drag flag
  // keeps the release from acting.
  const ComponentId scroll_id = scroll ? scroll->id() : ComponentId{};
  m_pressed = {};
  deliver(*target, "drag", [&] { target->pointer_cancel(*this); });
  scroll = static_cast<ScrollView*>(m_world.get(scroll_id));
  if (!scroll || scroll->object().destroy_pending()) return;
  m_pressed = scroll_id;
  // From where the press began, so the list moves with the finger from the first pixel.
  const PointerEvent start{m_press_position, m_press_position, {0, 0}};
  deliver(*scroll, "drag", [&] { scroll->pointer_down(start, *this); });
}

void PointerInput::move(Vec2 position, int pointer) {
  if (pointer != m_pointer) return;
  const PointerEvent event{position, m_press_position, position - m_last_position};
  m_last_position = position;
  if (!pressed()) return;
  if (!m_dragging) {
    // Measured straight from the press point, and exactly 10 is still a tap: 6 across and 8 up
    // stays one, 6 across and 9 up starts a drag. Once dragging, coming back does not make it a
    // tap again.
    if ((position - m_press_position).length() <= kDragThreshold) return;
    begin_drag();
  }
  // Looked up again, since begin_drag may have handed the press to a scroll view or left it with
  // nobody.
  Interactive* target = pressed();
  if (!target) return;
  if (target->object().destroy_pending()) {
    // Its panel is closing under the finger: the drag ends here.
    m_pressed = {};
    deliver(*target, "drag", [&] { target->pointer_cancel(*this); });
    return;
  }
  deliver(*target, "drag", [&] { target->pointer_drag(event, *this); });
}

void PointerInput::release(Vec2 position, int pointer) {
  if (pointer != m_pointer) return;
  // The last stretch may carry the press past the threshold, even with no move reported.
  if (position != m_last_position) move(position, pointer);
  const PointerEvent event{position, m_press_position, {0, 0}};
  // Read along with the target and its id before end_press resets them. The press is over before
  // pointer_up runs, so its handler sees no pointer held.
  const bool tap = !m_dragging;
  Interactive* target = pressed();
  const ComponentId id = m_pressed;
  end_press();
  if (!target) return;
  deliver(*target, "release", [&] { target->pointer_up(event, *this); });
  target = static_cast<Interactive*>(m_world.get(id));
  // Checked afresh after pointer_up, which may have destroyed, covered or closed the widget; it
  // acts only if a press at this point would still reach it.
  if (tap && target && handler_at(position) == target) activate(*target, position);
}

void PointerInput::end_press() {
  m_pointer = -1;
  m_pressed = {};
  m_dragging = false;
}

void PointerInput::cancel() {
  if (m_pointer < 0) return;
  Interactive* target = pressed();
  end_press();
  if (target) deliver(*target, "release", [&] { target->pointer_cancel(*this); });
}

void PointerInput::wheel(Vec2 position, Vec2 steps) {
  // Climbs from the raycast hit, not from handler_at, to the nearest enabled scroll view. That one
  // takes all the steps; an outer one gets none.
  for (SceneObject* o = m_world.get(raycast(position)); o; o = o->parent_object())
    for (Widget* w : WidgetRange(*o))
      if (auto* s = widget_cast<ScrollView>(w); s && s->enabled()) {
        deliver(*s, "wheel", [&] { s->scroll(steps); });
        return;
      }
}

void PointerInput::text_input(std::string_view utf8) {
  if (InputField* f = focus()) deliver(*f, "text input", [&] { f->insert(utf8); });
}

void PointerInput::text_composition(std::string_view utf8) {
  if (InputField* f = focus()) deliver(*f, "text input", [&] { f->set_composition(utf8); });
}

void PointerInput::edit_key(EditKey key) {
  InputField* f = focus();
  if (!f) return;
  // Starts as true so that an exception in edit, which deliver swallows after reporting, leaves
  // the focus where it is.
  bool keep = true;
  deliver(*f, "text input", [&] { keep = f->edit(key); });
  if (!keep) set_focus(nullptr);
}

}  // namespace engine
