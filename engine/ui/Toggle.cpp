/*
 * Keeps a toggle's on state, its visible mark and its group's exclusivity in step. Changes made at
 * run time pass through set(), which may refuse, then updates the mark, turns the other members
 * off and tells listeners last. Toggle and group refer to each other by id, looked up at each use,
 * so a destroyed partner reads as null. Template properties are only stored at first; awake()
 * resolves the names and joins the group.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "base/Error.h"
#include "base/Format.h"
#include "engine/assets/PropertyValues.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ObjectPath.h"

namespace engine {

namespace {

// The group named `name`: on an ancestor of that name, or on a child of that name of an
// ancestor (a group object beside the toggles).
ToggleGroup* find_group(const SceneObject& toggle, std::string_view name) {
  // The nearest ancestor wins, and at each level the ancestor itself is tried before its direct
  // children. An object with the right name but no ToggleGroup does not end the search.
  for (const SceneObject* o = toggle.parent_object(); o; o = o->parent_object()) {
    if (o->name() == name)
      if (auto* g = find_widget<ToggleGroup>(*o)) return g;
    for (size_t i = 0; i < o->child_count(); ++i)
      if (SceneObject* c = o->child(i); c && c->name() == name)
        if (auto* g = find_widget<ToggleGroup>(*c)) return g;
  }
  return nullptr;
}

}  // namespace

ToggleGroup* Toggle::group() const {
  Component* c = m_group ? world().get(m_group) : nullptr;
  return static_cast<ToggleGroup*>(c);  // the id's generation guarantees the kind
}

void Toggle::set_group(ToggleGroup* group) {
  // The old group is left before the new one is joined, so a toggle is listed in one group at
  // most. Joining the same group again moves it to the end of the order.
  if (ToggleGroup* old = this->group()) old->remove(*this);
  m_group = {};
  if (!group) return;
  m_group = group->id();
  group->add(*this);
  // Joining a group that already has one on: this one gives way.
  if (m_is_on && group->any_other_on(*this)) set(false, Notify::No);
}

void Toggle::set_graphic_object(ObjectRef mark) {
  m_graphic = mark;
  show_mark();
}

void Toggle::show_mark() {
  SceneObject* mark = world().get(m_graphic);
  if (!mark) return;
  for (Widget* w : WidgetRange(*mark))
    if (auto* g = widget_cast<Graphic>(w)) g->set_shown(m_is_on);
}

void Toggle::set(bool on, Notify notify) {
  if (m_is_on == on) return;
  ToggleGroup* g = group();
  // Refuses to turn off the last member that is on; state, mark and listeners stay untouched.
  // Turning on is never refused.
  if (g && !on && !g->allow_switch_off() && !g->any_other_on(*this)) return;
  m_is_on = on;
  show_mark();
  // The state is set before the others are turned off, so their listeners already find this toggle
  // on. If A is on and B is set, A's listeners hear false, then B's hear true.
  if (on && g) g->others_off(*this, notify);
  if (notify == Notify::Yes) m_on_value_changed.invoke(on);
}

void Toggle::activate(PointerInput&, std::optional<Vec2>) { set_is_on(!m_is_on); }

void Toggle::awake() {
  Selectable::awake();
  if (!m_graphic_path.empty()) m_graphic = require_path(object(), m_graphic_path, kind(), "graphic").ref();
  // Needed even without a group, because set_property() writes the state without touching the
  // mark.
  show_mark();
  if (!m_group_name.empty()) {
    ToggleGroup* g = find_group(object(), m_group_name);
    if (!g)
      throw base::DataError(base::format("Toggle on \"{0}\": group=\"{1}\" names no ToggleGroup around it",
                                         object().name(), m_group_name));
    // If two members both start with is_on true, the first to wake stays on and the second is
    // turned off without notice.
    set_group(g);
  }
}

void Toggle::on_destroy() {
  if (ToggleGroup* g = group()) g->remove(*this);
  m_group = {};
}

bool Toggle::set_property(std::string_view name, std::string_view value) {
  if (set_selectable_property(name, value)) return true;
  if (name == "is_on") {
    m_is_on = property_bool(value);
  } else if (name == "graphic") {
    m_graphic_path.assign(value.data(), value.size());
  } else if (name == "group") {
    m_group_name.assign(value.data(), value.size());
  } else {
    return false;
  }
  return true;
}

bool ToggleGroup::set_property(std::string_view name, std::string_view value) {
  if (name == "allow_switch_off") {
    m_allow_switch_off = property_bool(value);
    return true;
  }
  return false;
}

void ToggleGroup::add(Toggle& toggle) {
  // The id is added once, keeping members unique and in joining order.
  if (std::find(m_toggles.begin(), m_toggles.end(), toggle.id()) == m_toggles.end()) m_toggles.push_back(toggle.id());
}

void ToggleGroup::remove(Toggle& toggle) { std::erase(m_toggles, toggle.id()); }

bool ToggleGroup::any_on() const {
  for (ComponentId id : m_toggles)
    if (auto* t = static_cast<Toggle*>(world().get(id)); t && t->is_on()) return true;
  return false;
}

bool ToggleGroup::any_other_on(const Toggle& toggle) const {
  for (ComponentId id : m_toggles)
    if (auto* t = static_cast<Toggle*>(world().get(id)); t && t != &toggle && t->is_on()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::active_toggles() const {
  std::vector<Toggle*> out;
  for (ComponentId id : m_toggles)
    if (auto* t = static_cast<Toggle*>(world().get(id)); t && t->is_on()) out.push_back(t);
  return out;
}

void ToggleGroup::others_off(Toggle& on, Toggle::Notify notify) {
  // A listener may change the membership: walk a copy of the ids, each looked up afresh.
  const std::vector<ComponentId> members = m_toggles;
  for (ComponentId id : members) {
    auto* t = static_cast<Toggle*>(world().get(id));
    if (!t || t == &on || !t->is_on()) continue;
    // Written directly rather than through set(), which would run the group's switch-off check for
    // each member.
    t->m_is_on = false;
    t->show_mark();
    if (notify == Toggle::Notify::Yes) t->m_on_value_changed.invoke(false);
  }
}

void ToggleGroup::on_destroy() {
  // Members keep their on state and merely lose the link. One that points to a different group is
  // left alone.
  for (ComponentId id : m_toggles)
    if (auto* t = static_cast<Toggle*>(world().get(id)); t && t->m_group == this->id()) t->m_group = {};
  m_toggles.clear();
}

}  // namespace engine
