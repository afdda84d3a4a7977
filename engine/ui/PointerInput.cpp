#include "engine/ui/PointerInput.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

namespace {

bool inside(const Placement& p, Vec2 point) {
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
  m_walker.walk(m_world, [&](const WalkNode& node) {
    if (node.clipped && !node.clip.contains(position)) return false;  // nothing below shows here
    if (node.groups.blocks_raycasts && is_raycast_target(*node.object) && inside(node.placement, position))
      hit = node.object->ref();
    return true;
  });
  return hit;
}

Interactive* PointerInput::handler_at(Vec2 position) {
  for (SceneObject* o = m_world.get(raycast(position)); o; o = o->parent_object())
    for (Widget* w : WidgetRange(*o))
      if (auto* i = widget_cast<Interactive>(w); i && i->enabled()) return i;
  return nullptr;
}

std::optional<Vec2> PointerInput::press_point(const Interactive& target) {
  const SceneObject& o = target.object();
  if (!target.interactable_now() || !o.active_in_hierarchy()) return std::nullopt;
  const Vec2 center = screen_center(o);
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
  return field && field->focused() && field->object().active_in_hierarchy() ? field : nullptr;
}

void PointerInput::set_focus(InputField* field) {
  InputField* old = focus();
  if (old == field && (field || !m_focus)) return;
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

void PointerInput::press(Vec2 position, int pointer) {
  if (m_pointer >= 0) return;  // one pointer at a time
  m_pointer = pointer;
  m_press_position = m_last_position = position;
  m_pressed = {};
  Interactive* target = handler_at(position);
  // A press anywhere but on the focused field ends its editing, before the press acts.
  if (m_focus && target != focus()) set_focus(nullptr);
  if (!target) return;
  m_pressed = target->id();
  const PointerEvent event{position, position, {0, 0}};
  deliver(*target, "press", [&] { target->pointer_down(event, *this); });
}

void PointerInput::move(Vec2 position, int pointer) {
  if (pointer != m_pointer) return;
  const PointerEvent event{position, m_press_position, position - m_last_position};
  m_last_position = position;
  if (Interactive* target = pressed()) deliver(*target, "drag", [&] { target->pointer_drag(event, *this); });
}

void PointerInput::release(Vec2 position, int pointer) {
  if (pointer != m_pointer) return;
  m_pointer = -1;
  const PointerEvent event{position, m_press_position, position - m_last_position};
  m_last_position = position;
  Interactive* target = pressed();
  m_pressed = {};
  if (target) deliver(*target, "release", [&] { target->pointer_up(event, *this); });
}

void PointerInput::cancel() {
  if (m_pointer < 0) return;
  release(m_last_position, m_pointer);
}

void PointerInput::wheel(Vec2 position, Vec2 steps) {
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
  bool keep = true;
  deliver(*f, "text input", [&] { keep = f->edit(key); });
  if (!keep) set_focus(nullptr);
}

}  // namespace engine
