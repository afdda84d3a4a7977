/*
 * Turns a parsed template into scene objects by a depth-first walk: an object gets its state, then
 * its components with their properties, then its children. The awake batch is opened before the
 * walk and closed after it, and an error in either step destroys the root before it goes on to the
 * caller.
 */
#include "engine/assets/Instantiate.h"

#include "base/Error.h"
#include "base/Format.h"
#include "engine/assets/AssetPath.h"

namespace engine {

namespace {

void build(World& world, const Template& templ, const ComponentRegistry& kinds, const TemplateObject& node,
           SceneObject& object) {
  object.set_active(node.active);
  object.rect() = node.rect;
  for (const TemplateComponent& c : node.components) {
    Component* component = kinds.create(c.kind, object);
    if (!component)
      throw base::DataError(base::format("{0}:{1}: unknown component kind \"{2}\"", templ.path, c.line, c.kind));
    for (const TemplateProperty& p : c.properties) {
      bool known;
      try {
        known = component->set_property(p.name, p.value);
      } catch (const base::DataError& e) {
        // Adds the place to a refused value, which the parser of the value does not know.
        // Exceptions of other types pass through as they are.
        throw base::DataError(
            base::format("{0}:{1}: {2} {3}=\"{4}\": {5}", templ.path, p.line, c.kind, p.name, p.value, e.what()));
      }
      if (!known)
        throw base::DataError(
            base::format("{0}:{1}: {2} has no property \"{3}\"", templ.path, p.line, c.kind, p.name));
    }
  }
  for (const TemplateObject& child : node.children) {
    ObjectRef ref = world.create(child.name, object.ref());
    build(world, templ, kinds, child, *world.get(ref));
  }
}

}  // namespace

ObjectRef instantiate(World& world, const Template& templ, const ComponentRegistry& kinds, ObjectRef parent) {
  ObjectRef root = world.create(std::string(asset_name(templ.path)), parent);
  world.get(root)->set_template_path(templ.path);
  world.begin_awake_batch();
  try {
    build(world, templ, kinds, templ.root, *world.get(root));
  } catch (...) {
    // The open batch is ended by cancelling it, before the objects built in it are destroyed.
    world.cancel_awake_batch();
    world.destroy_immediate(root);
    throw;
  }
  // Kept apart from the walk's try block, so that a batch already being ended is not cancelled as
  // well.
  try {
    world.end_awake_batch();
  } catch (...) {
    world.destroy_immediate(root);
    throw;
  }
  return root;
}

}  // namespace engine
