// Builds scene objects from a template. The instance's root is named after the last segment of
// the template's asset path ("UI/主页/牌子/普通牌子" gives "普通牌子"), whatever the file calls
// it; callers rename it if they want (the UI manager names panels after their path).
//
// Everything is built inside an awake batch: objects, then components with their properties,
// and only then every awake(), in tree order. A property that the kind does not have or a value
// it refuses takes the half-built instance down again and throws base::DataError naming the
// asset path and the line; no partial instance is ever left in the world.
//
//   engine::ObjectRef row = engine::instantiate(world, templ, registry, list_content);
#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/core/World.h"

namespace engine {

// `parent` empty: a top-level object of the current scene.
ObjectRef instantiate(World& world, const Template& templ, const ComponentRegistry& kinds, ObjectRef parent = {});

}  // namespace engine
