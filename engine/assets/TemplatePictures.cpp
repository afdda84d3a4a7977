/*
 * Walks a template's object tree from the root and lists its images with their sizes, without
 * building any objects. Each level works out its own size and scale from its parent's and hands
 * both down.
 */
#include "engine/assets/TemplatePictures.h"

#include <cmath>
#include <exception>

#include "engine/assets/PropertyValues.h"

namespace engine {

namespace {

// A value the image would refuse is left to the instantiation to report.
bool truthy(const std::string& value) {
  try {
    return property_bool(value);
  } catch (const std::exception&) {
    return false;
  }
}

// Size is passed on unscaled and scale multiplies separately, so anchors stay fractions of the
// unscaled parent. An inactive object hides its whole subtree.
void collect(const TemplateObject& object, Vec2 parent_size, Vec2 parent_scale, std::vector<TemplatePicture>& out) {
  if (!object.active) return;
  const LayoutRect& r = object.rect;
  // A parent 1080 wide with anchors 0 to 1 and a size delta of -80 gives 1000.
  const Vec2 size{parent_size.x * (r.anchor_max.x - r.anchor_min.x) + r.size_delta.x,
                  parent_size.y * (r.anchor_max.y - r.anchor_min.y) + r.size_delta.y};
  const Vec2 scale{parent_scale.x * std::abs(r.scale.x), parent_scale.y * std::abs(r.scale.y)};
  for (const TemplateComponent& component : object.components) {
    if (component.kind != "Image") continue;
    TemplatePicture picture;
    for (const TemplateProperty& property : component.properties) {
      if (property.name == "sprite") picture.sprite = property.value;
      if (property.name == "preserve_aspect") picture.preserve_aspect = truthy(property.value);
      if (property.name == "native_size") picture.native_size = truthy(property.value);
    }
    // Written as !(x > 0) so that NaN is rejected along with zero and negative sizes.
    if (picture.sprite.empty() || !(size.x > 0) || !(size.y > 0)) continue;
    picture.size = {size.x * scale.x, size.y * scale.y};
    out.push_back(std::move(picture));
  }
  for (const TemplateObject& child : object.children) collect(child, size, scale, out);
}

}  // namespace

std::vector<TemplatePicture> template_pictures(const Template& templ, Vec2 parent_size) {
  std::vector<TemplatePicture> out;
  collect(templ.root, parent_size, {1, 1}, out);
  return out;
}

}  // namespace engine
