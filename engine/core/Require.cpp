/*
 * Builds the error messages for missing components, missing children and dead handles, and throws
 * them as base::DataError. Objects are described by their place in the nearest template.
 */
#include "engine/core/Require.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "base/Format.h"
#include "engine/core/World.h"

namespace engine {

std::string describe_object(const SceneObject& object) {
  std::vector<const SceneObject*> chain;
  const SceneObject* o = &object;
  // Climbs to the nearest object with a template path and leaves that one out of the chain. With
  // "Row" under such a root and "Icon" under "Row", inside becomes "Row/Icon"; for the root itself
  // it stays empty.
  for (; o; o = o->parent_object()) {
    if (!o->template_path().empty()) break;
    chain.push_back(o);
  }
  std::string inside;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!inside.empty()) inside += '/';
    inside += (*it)->name();
  }
  if (!o) return base::format("object \"{0}\"", inside);
  if (inside.empty()) return base::format("template \"{0}\", its root \"{1}\"", o->template_path(), o->name());
  return base::format("template \"{0}\", object \"{1}\"", o->template_path(), inside);
}

std::string component_kind_name(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns malloc'ed memory, hence std::free as the deleter. If it fails, the raw
  // type name is used.
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && readable ? readable.get() : type.name();
  // Turns "engine::AudioPlayer" into "AudioPlayer".
  if (const size_t colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
  return name;
}

void throw_missing_component(const SceneObject& object, const std::type_info& type) {
  throw base::DataError(base::format("{0} has no {1}", describe_object(object), component_kind_name(type)));
}

void throw_dead_reference(const std::type_info& type) {
  throw base::DataError(base::format("a handle to a {0} that has been destroyed", component_kind_name(type)));
}

void throw_missing_child(const SceneObject& object, std::string_view name) {
  throw base::DataError(base::format("{0} has no child \"{1}\"", describe_object(object), name));
}

}  // namespace engine
