// Lookups that must succeed: a component an object's template promises, a named child. When the
// template does not keep the promise (an edited asset, a widget renamed) the lookup throws
// base::DataError naming the template the object was built from, the object's path inside it
// and what is missing, so a bad asset ends its handler like every other data error instead of
// dereferencing null. The optional lookups (get_component, find_child) stay for what may be
// absent.
//
//   engine::Text& label = engine::require_component<engine::Text>(card);
//   engine::SceneObject& face = engine::require_child(card, "文本");
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "base/Error.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Where an object sits, for messages: `template "UI/主页/主页", object "框/灵石文本"`, or its
// path from the top when no template built it.
std::string describe_object(const SceneObject& object);

// The readable name of a component class ("Text", "主页"), without namespaces.
std::string component_kind_name(const std::type_info& type);

[[noreturn]] void throw_missing_component(const SceneObject& object, const std::type_info& type);
[[noreturn]] void throw_missing_child(const SceneObject& object, std::string_view name);

template <class T>
T& require_component(const SceneObject& object) {
  if (T* c = object.get_component<T>()) return *c;
  throw_missing_component(object, typeid(T));
}

inline SceneObject& require_child(const SceneObject& object, std::string_view name) {
  if (SceneObject* c = object.find_child(name)) return *c;
  throw_missing_child(object, name);
}

}  // namespace engine
