// The pictures an instance of a template will draw as soon as it shows: every image with a
// sprite on an active object, with the size its rectangle will have when the template's root
// fills a parent of the given size (anchors, size delta and scale as the layout pass reads
// them; layout groups and fitters, which may resize children later, are not run). Loaders use it
// to have the pictures ready before the instance is made.
//
//   for (const TemplatePicture& p : template_pictures(templ, {1080, 1920}))
//     prepare(p.sprite, p.size);
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Geometry.h"

namespace engine {

struct TemplatePicture {
  std::string sprite;  // the asset path
  Vec2 size;           // in the parent's units, scale included
  bool preserve_aspect = false;
  bool native_size = false;  // the image takes the picture's own size
};

std::vector<TemplatePicture> template_pictures(const Template& templ, Vec2 parent_size);

}  // namespace engine
