/*
 * Keeps an image's sprite and path in step, reports the picture's size to the layout and works out
 * which part of the rectangle and of the picture to draw. A path goes through the loader, when
 * there is one, and ends in set_sprite. Layout, native sizing and aspect fitting all rely on
 * native_size and treat a zero in it as an unknown size.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "base/Error.h"
#include "engine/assets/PropertyValues.h"
#include "engine/ui/LayoutContext.h"
#include "engine/ui/WidgetProperties.h"

namespace engine {

void Image::set_sprite(std::shared_ptr<const ImageAsset> sprite) {
  m_sprite = std::move(sprite);
  // The path comes from the asset itself, so it replaces the one that was asked for.
  if (m_sprite)
    m_sprite_path = m_sprite->path();
  else
    m_sprite_path.clear();
}

void Image::set_sprite_path(std::string_view path) {
  if (path.empty()) {
    set_sprite(nullptr);
    return;
  }
  if (!m_loader) {
    // The old sprite is dropped so that it cannot be drawn under the new path.
    m_sprite.reset();
    m_sprite_path.assign(path.data(), path.size());
    return;
  }
  std::shared_ptr<const ImageAsset> sprite = m_loader(path);
  // Thrown before any member changes, so the previous sprite and path stay in place.
  if (!sprite) throw base::DataError("no picture at \"" + std::string(path) + "\"");
  set_sprite(std::move(sprite));
}

void Image::set_fill_amount(float amount) {
  m_fill_amount = amount >= 0 ? std::min(amount, 1.0f) : 0.0f;  // NaN fails the comparison
}

Vec2 Image::native_size() const {
  if (!m_sprite) return {0, 0};
  return {static_cast<float>(m_sprite->width()), static_cast<float>(m_sprite->height())};
}

void Image::set_native_size() {
  const Vec2 size = native_size();
  if (size.x <= 0 || size.y <= 0) return;
  LayoutRect& r = object().rect();
  r.anchor_max = r.anchor_min;
  r.size_delta = size;
}

ImageRegion Image::region(const Rect& rect) const {
  ImageRegion out{rect};
  if (m_preserve_aspect) {
    const Vec2 size = native_size();
    if (size.x > 0 && size.y > 0 && rect.width > 0 && rect.height > 0) {
      // The smaller factor lets the whole picture fit, centred in what is left. A 200 by 100
      // picture in a 100 by 100 rectangle is scaled by 0.5 to 100 by 50 and moved down by 25.
      const float scale = std::min(rect.width / size.x, rect.height / size.y);
      const float w = size.x * scale, h = size.y * scale;
      out.rect = {rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2, w, h};
    }
  }
  if (m_type == ImageType::Filled) {
    // Filling cuts the rectangle left by the aspect step. Rectangle and picture lose the same
    // fraction, so the picture is uncovered and not squeezed: width 200 at 0.25 from the right
    // draws 50 wide, shifted by 150, with u0 at 0.75.
    const float full = out.rect.width;
    out.rect.width = full * m_fill_amount;
    if (m_fill_origin == FillOrigin::Left) {
      out.u1 = m_fill_amount;
    } else {
      out.rect.x += full - out.rect.width;
      out.u0 = 1 - m_fill_amount;
    }
  }
  return out;
}

bool Image::layout_sizes(int axis, LayoutContext&, LayoutSizes& out) {
  const Vec2 size = native_size();
  // Without a known size the image makes no request and leaves the output untouched.
  if (size.x <= 0 || size.y <= 0) return false;
  out.min = 0;
  out.preferred = axis == 0 ? size.x : size.y;
  return true;
}

void Image::awake() {
  // Waiting until now lets native_size be set before the sprite is.
  if (m_native_size_on_awake) set_native_size();
}

bool Image::set_property(std::string_view name, std::string_view value) {
  if (set_graphic_property(name, value)) return true;
  if (name == "sprite") {
    set_sprite_path(value);
  } else if (name == "type") {
    m_type = property_choice<ImageType>(value, {{"simple", ImageType::Simple}, {"filled", ImageType::Filled}});
  } else if (name == "fill_amount") {
    set_fill_amount(property_float(value));
  } else if (name == "fill_origin") {
    m_fill_origin = property_choice<FillOrigin>(value, {{"left", FillOrigin::Left}, {"right", FillOrigin::Right}});
  } else if (name == "preserve_aspect") {
    m_preserve_aspect = property_bool(value);
  } else if (name == "native_size") {
    m_native_size_on_awake = property_bool(value);
  } else {
    return false;
  }
  return true;
}

}  // namespace engine
