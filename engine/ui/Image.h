// A picture in a rectangle: a sprite (an image asset), a colour that tints it, and either the
// whole picture (simple) or the part a fill amount uncovers from the left or the right
// (filled: progress bars). Without a sprite it is a plain rectangle of its colour. Native size
// makes the rectangle the picture's own size. A template names the sprite by asset path; the
// loader given to register_widget_kinds resolves it while the template is built, so a missing
// picture is reported with the template's line.
//
//   bar->set_type(engine::ImageType::Filled);
//   bar->set_fill_amount(progress / limit);
//   portrait->set_sprite(assets.load_as<engine::ImageAsset>("头像/0/0/1"));
//   portrait->set_native_size();
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Finds a picture by asset path: the image, or null when there is none.
using SpriteLoader = std::function<std::shared_ptr<const ImageAsset>(std::string_view path)>;

enum class ImageType : uint8_t { Simple, Filled };
enum class FillOrigin : uint8_t { Left, Right };

// What the renderer draws: the part of the rectangle covered (the object's own space) and the
// part of the picture that goes there, as fractions of its width and height (v from the top).
struct ImageRegion {
  Rect rect;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class Image final : public Graphic {
 public:
  Image() : Graphic(kRoleLayoutSource) {}
  explicit Image(SpriteLoader loader) : Graphic(kRoleLayoutSource), m_loader(std::move(loader)) {}
  std::string_view kind() const override { return "Image"; }
  // sprite (asset path), color, raycast_target, type (simple or filled), fill_amount,
  // fill_origin (left or right), preserve_aspect, native_size (true: size to the picture once
  // the object is built).
  bool set_property(std::string_view name, std::string_view value) override;

  const std::shared_ptr<const ImageAsset>& sprite() const { return m_sprite; }
  void set_sprite(std::shared_ptr<const ImageAsset> sprite);
  // The asset path of the sprite ("" for none). Setting a path resolves it through the
  // loader; without a loader only the path is kept, for a renderer that loads it itself.
  // Throws base::DataError when the loader finds no picture there.
  const std::string& sprite_path() const { return m_sprite_path; }
  void set_sprite_path(std::string_view path);

  ImageType type() const { return m_type; }
  void set_type(ImageType type) { m_type = type; }
  // In [0, 1]; values outside are clamped, not-a-number reads as 0.
  float fill_amount() const { return m_fill_amount; }
  void set_fill_amount(float amount);
  FillOrigin fill_origin() const { return m_fill_origin; }
  void set_fill_origin(FillOrigin origin) { m_fill_origin = origin; }
  bool preserve_aspect() const { return m_preserve_aspect; }
  void set_preserve_aspect(bool preserve) { m_preserve_aspect = preserve; }

  // The picture's own size, or (0, 0) without a sprite or when its file does not say.
  Vec2 native_size() const;
  // Makes the rectangle the picture's size (the anchors close on the minimum anchor, as a
  // size only means a size then). Does nothing without a known size.
  void set_native_size();

  // The part of `rect` (the object's own rectangle) to draw, and the part of the picture.
  ImageRegion region(const Rect& rect) const;

  bool layout_sizes(int axis, LayoutContext& context, LayoutSizes& out) override;

 protected:
  void awake() override;

 private:
  SpriteLoader m_loader;
  std::shared_ptr<const ImageAsset> m_sprite;
  std::string m_sprite_path;
  ImageType m_type = ImageType::Simple;
  FillOrigin m_fill_origin = FillOrigin::Left;
  float m_fill_amount = 1;
  bool m_preserve_aspect = false;
  bool m_native_size_on_awake = false;
};

}  // namespace engine
