// The component kinds a template may name, from kind name to a factory that attaches a new
// component of that kind to an object. The engine's widgets are added by one explicit call
// (`register_widget_kinds(registry)`), the game adds its own kinds the same way; there are no
// static initialisers, so a kind nobody registered is simply unknown to templates.
//
// When a template is instantiated, a factory runs inside an awake batch (World::begin_awake_batch):
// the component is attached, then its properties are set through Component::set_property, and
// its awake() runs only once the whole instance exists with every property set.
//
//   engine::ComponentRegistry registry;
//   registry.add<Text>("Text");
//   engine::Component* c = registry.create("Text", object);  // null for an unknown kind
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

// Attaches a new component to `object` and returns it.
using ComponentFactory = std::function<Component*(SceneObject& object)>;

class ComponentRegistry {
 public:
  template <class T>
  void add(std::string kind) {
    add(std::move(kind), [](SceneObject& object) -> Component* { return object.add_component<T>(); });
  }
  // A kind registered twice keeps the later factory (the game may replace an engine kind).
  void add(std::string kind, ComponentFactory factory);

  bool has(std::string_view kind) const;
  // Attaches a component of that kind, or returns null for an unknown kind.
  Component* create(std::string_view kind, SceneObject& object) const;
  // The registered kind names, sorted (for error messages and tools).
  std::vector<std::string> kinds() const;

 private:
  std::map<std::string, ComponentFactory, std::less<>> m_factories;
};

}  // namespace engine
