/*
 * Implements the tree side of a scene object: walks up through parents, lookups among children and
 * components, and moves between sibling lists. Links are refs resolved through the world, so an
 * entry whose target is gone reads as null. A top-level object has no parent and sits in one of
 * the world's two top lists, picked by m_persistent_root.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/World.h"

namespace engine {

bool SceneObject::active_in_hierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_object())
    if (!o->m_active) return false;
  return true;
}

// Only the topmost object's flag counts; objects below carry false and take the answer from their
// root.
bool SceneObject::persistent() const {
  const SceneObject* o = this;
  while (o->parent_object()) o = o->parent_object();
  return o->m_persistent_root;
}

SceneObject* SceneObject::parent_object() const { return m_world->get(m_parent); }

SceneObject* SceneObject::child(size_t index) const {
  return index < m_children.size() ? m_world->get(m_children[index]) : nullptr;
}

SceneObject* SceneObject::find_child(std::string_view name) const {
  for (ObjectRef r : m_children)
    if (SceneObject* c = m_world->get(r); c && c->m_name == name) return c;
  return nullptr;
}

bool SceneObject::is_descendant_of(ObjectRef ancestor) const {
  for (const SceneObject* o = parent_object(); o; o = o->parent_object())
    if (o->m_ref == ancestor) return true;
  return false;
}

// A parent ref that no longer resolves is treated like an empty one, so the object goes to the top
// level.
void SceneObject::set_parent(ObjectRef parent, int index) {
  SceneObject* new_parent = m_world->get(parent);
  // A cycle would make the loops that walk up through the parents run forever.
  if (new_parent && (new_parent == this || new_parent->is_descendant_of(m_ref)))
    throw std::logic_error("set_parent would make " + m_name + " its own ancestor");
  // Read while the old parent link still stands; once it is cleared, the root that holds the
  // answer can't be reached.
  bool was_persistent = persistent();
  m_world->unlink(*this);
  std::vector<ObjectRef>* siblings;
  if (new_parent) {
    m_parent = parent;
    m_persistent_root = false;
    siblings = &new_parent->m_children;
  } else {
    m_parent = {};
    m_persistent_root = was_persistent;
    // top_list reads m_persistent_root, so the flag has to be set first.
    siblings = &m_world->top_list(*this);
  }
  // The index counts places after this object has been taken out. With A, B, C and A moved to 2,
  // the list is B, C by now, so 2 reaches its size and A goes last.
  if (index < 0 || static_cast<size_t>(index) >= siblings->size())
    siblings->push_back(m_ref);
  else
    siblings->insert(siblings->begin() + index, m_ref);
  m_world->refresh_destroy_pending(*this);
}

int SceneObject::sibling_index() const {
  const std::vector<ObjectRef>& siblings =
      m_parent ? parent_object()->m_children : m_world->top_list(*this);
  auto it = std::find(siblings.begin(), siblings.end(), m_ref);
  return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

void SceneObject::set_sibling_index(int index) {
  std::vector<ObjectRef>& siblings = m_parent ? parent_object()->m_children : m_world->top_list(*this);
  auto it = std::find(siblings.begin(), siblings.end(), m_ref);
  if (it != siblings.end()) siblings.erase(it);
  if (index < 0 || static_cast<size_t>(index) >= siblings.size())
    siblings.push_back(m_ref);
  else
    siblings.insert(siblings.begin() + index, m_ref);
}

Component* SceneObject::component_at(size_t index) const {
  return index < m_components.size() ? m_world->get(m_components[index]) : nullptr;
}

std::vector<Component*> SceneObject::components() const {
  std::vector<Component*> out;
  out.reserve(m_components.size());
  for (ComponentId id : m_components)
    if (Component* c = m_world->get(id)) out.push_back(c);
  return out;
}

void SceneObject::attach(std::unique_ptr<Component> component) { m_world->attach(*this, std::move(component)); }

}  // namespace engine
