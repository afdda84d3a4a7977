// Gets a template's pictures ready before its instance is drawn: the asset store hands it each
// template asked for or first loaded (AssetPreparer), and it has the image cache rasterise the
// template's pictures ahead, on worker threads, at the size they will be drawn at on the output
// (engine/assets/TemplatePictures.h, times the output's scale). A panel opened across frames
// then arrives with its pictures made, and its first frame costs what any other frame does.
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

namespace engine {

class AssetStore;
class ImageAsset;
class ImageCache;

class PicturePreparer final : public AssetPreparer {
 public:
  // The size the root of a template fills: the design canvas.
  PicturePreparer(ImageCache& images, AssetStore& assets, Vec2 canvas);

  // Output pixels per design unit.
  void set_scale(float scale) { m_scale = scale > 0 ? scale : 1; }

  bool prepare(const TemplateAsset& templ) override;
  // At its own size on the output.
  void prepare_picture(const ImageAsset& image) override;

 private:
  struct Need {
    std::shared_ptr<const ImageAsset> image;
    Vec2 size;  // design units
  };
  const std::vector<Need>& needs_of(const TemplateAsset& templ);

  ImageCache& m_images;
  AssetStore& m_assets;
  Vec2 m_canvas;
  float m_scale = 1;
  bool m_reading_template = false;  // the pictures a template loads get its sizes instead
  std::unordered_map<std::string, std::vector<Need>> m_needs;  // by the template's asset path
};

}  // namespace engine
