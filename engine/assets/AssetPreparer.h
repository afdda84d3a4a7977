// What a loader asks of whoever draws, so that a template's instance shows without a hitch: to
// get ready, across frames, what drawing it needs (its pictures at the size they will be drawn
// at). The asset store starts it when a template is asked for or first loaded, and holds an
// asynchronous request's completion until it is ready, for at most AssetStore::kMostHeld.
//
//   class Pictures : public AssetPreparer {
//     bool prepare(const TemplateAsset& t) override { ...start...; return all_ready; }
//   };
//   assets.set_preparer(&pictures);
#pragma once

#include <memory>

namespace engine {

class ImageAsset;
class TemplateAsset;

class AssetPreparer {
 public:
  virtual ~AssetPreparer() = default;
  // Starts what is not started yet; true once nothing is left to wait for. Called again each
  // frame while a request waits for it. Main thread.
  virtual bool prepare(const TemplateAsset& templ) = 0;
  // A picture loaded on its own (a sprite the code sets): it is likely drawn soon, at about its
  // own size. Main thread.
  virtual void prepare_picture(const ImageAsset&) {}
  // Keeps a template's pictures ready to draw while the returned handle lives, though nothing
  // draws them: for what must show in the frame it is asked for. Null: nothing is kept. Main
  // thread; the store asks it (AssetStore::keep_ready).
  virtual std::shared_ptr<void> keep_ready(const TemplateAsset&) { return nullptr; }
  // The same for a picture the code sets, drawn at about its own size.
  virtual std::shared_ptr<void> keep_picture_ready(const ImageAsset&) { return nullptr; }
};

}  // namespace engine
