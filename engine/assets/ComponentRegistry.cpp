/*
 * Keeps the factories in an ordered map with a transparent comparison, so that lookups by
 * string_view build no temporary string and the listing of kinds comes out sorted without a sort.
 */
#include "engine/assets/ComponentRegistry.h"

namespace engine {

void ComponentRegistry::add(std::string kind, ComponentFactory factory) {
  m_factories[std::move(kind)] = std::move(factory);
}

bool ComponentRegistry::has(std::string_view kind) const { return m_factories.find(kind) != m_factories.end(); }

Component* ComponentRegistry::create(std::string_view kind, SceneObject& object) const {
  auto it = m_factories.find(kind);
  // An unknown kind leaves the object untouched.
  return it == m_factories.end() ? nullptr : it->second(object);
}

std::vector<std::string> ComponentRegistry::kinds() const {
  std::vector<std::string> out;
  out.reserve(m_factories.size());
  for (const auto& [kind, factory] : m_factories) out.push_back(kind);
  return out;
}

}  // namespace engine
