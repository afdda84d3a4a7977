// A scene object: a name, an active flag, a layout rectangle, children and components. The
// world owns it (create through World::create or a template's instantiation); keep an ObjectRef,
// not a pointer, across frames. Names may contain '/' (panels are named after their asset path).
//
//   engine::SceneObject& o = *world.get(world.create("文本", parent));
//   auto* text = o.add_component<engine::Text>();
//   o.set_active(false);
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/LayoutRect.h"

namespace engine {

class World;

class SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  World& world() const { return *m_world; }
  ObjectRef ref() const { return m_ref; }

  const std::string& name() const { return m_name; }
  void set_name(std::string name) { m_name = std::move(name); }
  // The asset path of the template whose instance this object is the root of; empty for other
  // objects. Error messages name it.
  const std::string& template_path() const { return m_template_path; }
  void set_template_path(std::string path) { m_template_path = std::move(path); }

  bool active_self() const { return m_active; }
  bool active_in_hierarchy() const;
  void set_active(bool active) { m_active = active; }

  // True once Destroy was requested for the object or for an object above it; the object stays
  // usable until the end of the frame. Moving the object under another parent recomputes it:
  // an object taken out of a subtree that is going stays, unless it was destroyed itself.
  bool destroy_pending() const { return m_destroy_pending; }
  // True for objects that live under the root that survives scene loads.
  bool persistent() const;

  // Hierarchy. A top-level object has no parent (an empty ref).
  ObjectRef parent() const { return m_parent; }
  SceneObject* parent_object() const;
  const std::vector<ObjectRef>& children() const { return m_children; }
  size_t child_count() const { return m_children.size(); }
  SceneObject* child(size_t index) const;
  SceneObject* find_child(std::string_view name) const;  // direct child, first of that name
  // Moves this object under `parent` (empty: top level of its current root) at `index`
  // (-1: last). The layout rectangle's fields are kept as they are; layout offers the variant
  // that keeps the on-screen place.
  void set_parent(ObjectRef parent, int index = -1);
  int sibling_index() const;
  void set_sibling_index(int index);
  bool is_descendant_of(ObjectRef ancestor) const;

  LayoutRect& rect() { return m_rect; }
  const LayoutRect& rect() const { return m_rect; }

  // Components, in the order they were attached.
  template <class T, class... Args>
  T* add_component(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    attach(std::move(component));
    return raw;
  }
  // Lookups walk the object's own list of ids and allocate nothing.
  template <class T>
  T* get_component() const {
    for (size_t i = 0; i < m_components.size(); ++i)
      if (auto* t = dynamic_cast<T*>(component_at(i))) return t;
    return nullptr;
  }
  template <class T>
  void get_components(std::vector<T*>& out) const {
    for (size_t i = 0; i < m_components.size(); ++i)
      if (auto* t = dynamic_cast<T*>(component_at(i))) out.push_back(t);
  }
  // The live components (removed ones are skipped), as a new list: for tools, not for frames.
  std::vector<Component*> components() const;
  // The component with that place in component_ids(), or null when it is gone.
  Component* component_at(size_t index) const;
  const std::vector<ComponentId>& component_ids() const { return m_components; }

 private:
  friend class World;
  SceneObject(World& world, ObjectRef ref, std::string name) : m_world(&world), m_ref(ref), m_name(std::move(name)) {}
  void attach(std::unique_ptr<Component> component);

  World* m_world;
  ObjectRef m_ref;
  std::string m_name;
  std::string m_template_path;
  bool m_active = true;
  bool m_destroy_pending = false;    // requested here or above
  bool m_destroy_requested = false;  // requested for this object itself
  bool m_persistent_root = false;  // set on top-level objects kept across scene loads
  ObjectRef m_parent;
  std::vector<ObjectRef> m_children;
  std::vector<ComponentId> m_components;
  LayoutRect m_rect;
};

}  // namespace engine
