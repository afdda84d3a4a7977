// The base of every component of the widget toolkit (texts, images, buttons, layout groups…),
// so that panels can tell widget components from the game's own and the layout pass, the hit
// test and the renderer can find what they need on an object without string compares. Each
// widget declares its roles once, in its constructor; a role promises the base class behind it
// (a widget with the Graphic role is a Graphic), which is what makes widget_cast cheap. Widgets
// have nothing to do per frame unless they say otherwise.
//
//   if (auto* g = engine::find_widget<engine::Graphic>(object)) g->set_color(red);
//   for (engine::Widget* w : engine::WidgetRange(object)) ...
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

enum WidgetRole : uint32_t {
  kRoleGraphic = 1u << 0,           // Graphic: drawn, and a possible raycast target
  kRoleInteractive = 1u << 1,       // Interactive: receives presses, drags or the wheel
  kRoleCanvasGroup = 1u << 2,       // CanvasGroup
  kRoleMask = 1u << 3,              // RectMask: clips what lies below it
  kRoleLayoutSource = 1u << 4,      // reports min, preferred and flexible sizes
  kRoleLayoutGroup = 1u << 5,       // LayoutGroup: places its children
  kRoleSizeFitter = 1u << 6,        // ContentSizeFitter
  kRoleLayoutElement = 1u << 7,     // LayoutElement: overrides the sizes of the others
  kRoleScrollView = 1u << 8,        // ScrollView (also Interactive)
  kRoleSelectable = 1u << 9,        // Selectable (also Interactive)
  kRolePreparing = 1u << 10,        // Preparing: holds its subtree back from the screen
};

// The family mark of engine widgets on Component (see Component::family).
constexpr uint32_t kWidgetFamily = 0x57494447;  // "WIDG"

struct LayoutSizes;
class LayoutContext;

class Widget : public Component {
 public:
  uint32_t roles() const { return m_roles; }
  bool has_role(uint32_t role) const { return (m_roles & role) != 0; }

  // The sizes this widget asks of a layout along an axis (0: x, 1: y), for widgets with the
  // layout-source role. Returns false when it has nothing to say.
  virtual bool layout_sizes(int axis, LayoutContext& context, LayoutSizes& out) { return false; }

 protected:
  explicit Widget(uint32_t roles) : m_roles(roles) {
    set_wants_update(false);
    set_family(kWidgetFamily);
  }

 private:
  uint32_t m_roles;
};

// The component as a widget, or null: a mark compare instead of a dynamic_cast.
inline Widget* as_widget(Component* component) {
  return component && component->family() == kWidgetFamily ? static_cast<Widget*>(component) : nullptr;
}

// The live widget components of an object, in attach order, without building a list.
class WidgetRange {
 public:
  explicit WidgetRange(const SceneObject& object) : m_object(object) {}

  class iterator {
   public:
    iterator(const SceneObject& object, size_t index) : m_object(&object), m_index(index) { skip(); }
    Widget* operator*() const { return m_current; }
    iterator& operator++() {
      ++m_index;
      skip();
      return *this;
    }
    friend bool operator==(const iterator& a, const iterator& b) { return a.m_index == b.m_index; }

   private:
    void skip() {
      const auto& ids = m_object->component_ids();
      for (; m_index < ids.size(); ++m_index) {
        m_current = as_widget(m_object->world().get(ids[m_index]));
        if (m_current) return;
      }
      m_current = nullptr;
    }
    const SceneObject* m_object;
    size_t m_index;
    Widget* m_current = nullptr;
  };

  iterator begin() const { return {m_object, 0}; }
  iterator end() const { return {m_object, m_object.component_ids().size()}; }

 private:
  const SceneObject& m_object;
};

// The first widget of kind T on an object, or null.
template <class T>
T* find_widget(const SceneObject& object) {
  for (ComponentId id : object.component_ids())
    if (auto* t = dynamic_cast<T*>(object.world().get(id))) return t;
  return nullptr;
}

// The first enabled widget on an object that has `role`, or null.
inline Widget* find_role(const SceneObject& object, uint32_t role) {
  for (Widget* w : WidgetRange(object))
    if (w->has_role(role) && w->enabled()) return w;
  return nullptr;
}

// A widget as the class its role promises (see WidgetRole); null when it lacks the role. T must
// be the class that declares the role (Graphic, not Text), which RoleClass checks.
template <class T>
T* widget_cast(Widget* widget) {
  static_assert(std::is_same_v<typename T::RoleClass, T>, "widget_cast needs the class that owns the role");
  return widget && widget->has_role(T::kRole) ? static_cast<T*>(widget) : nullptr;
}

}  // namespace engine
