// Gets a template's pictures ready before its instance is drawn: the asset store hands it each
// template asked for or first loaded (AssetPreparer), and it has the image cache rasterise the
// template's pictures ahead, on worker threads, at the size they will be drawn at on the output
// (engine/assets/TemplatePictures.h, times the output's scale). A panel opened across frames
// then arrives with its pictures made, and its first frame costs what any other frame does.
// A template kept ready has its pictures pinned in the cache, and made again at a new scale.
//
//   PicturePreparer pictures(widgets.images(), assets);
//   assets.set_preparer(&pictures);
//   pictures.set_scale(letterbox.scale);  // each frame
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetPreparer.h"
#include "engine/core/Geometry.h"
#include "engine/sdl/ImageCache.h"

namespace engine {

class AssetStore;
class ImageAsset;

class PicturePreparer final : public AssetPreparer {
 public:
  // The size the root of a template fills: the design canvas.
  PicturePreparer(ImageCache& images, AssetStore& assets, Vec2 canvas);

  // Output pixels per design unit.
  void set_scale(float scale);

  bool prepare(const TemplateAsset& templ) override;
  // At its own size on the output.
  void prepare_picture(const ImageAsset& image) override;
  std::shared_ptr<void> keep_ready(const TemplateAsset& templ) override;
  // At its own size on the output.
  std::shared_ptr<void> keep_picture_ready(const ImageAsset& image) override;

 private:
  struct Need {
    std::shared_ptr<const ImageAsset> image;
    Vec2 size;  // design units
  };
  // A template kept ready: its pictures, pinned at the scale they were last made for.
  struct Kept {
    std::vector<Need> needs;
    std::vector<std::shared_ptr<const ImageCache::Pin>> pins;
  };
  const std::vector<Need>& needs_of(const TemplateAsset& templ);
  bool prepare(const std::vector<Need>& needs);
  void pin(Kept& kept);
  std::shared_ptr<void> keep(std::vector<Need> needs);

  ImageCache& m_images;
  AssetStore& m_assets;
  Vec2 m_canvas;
  float m_scale = 1;
  bool m_reading_template = false;  // the pictures a template loads get its sizes instead
  std::unordered_map<std::string, std::vector<Need>> m_needs;  // by the template's asset path
  std::vector<std::weak_ptr<Kept>> m_kept;
};

}  // namespace engine
