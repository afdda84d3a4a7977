/*
 * Works out which images a template shows and at what size, and asks the image cache to make them
 * at that size times the current scale. The size lists are worked out once per template path, in
 * design units, so a change of scale reuses them. Keeping something ready adds pins, owned by the
 * handle the caller gets; only weak references stay here, so that a new scale can pin again
 * whatever is still held.
 */
#include "engine/sdl/PicturePreparer.h"

#include <algorithm>
#include <exception>

#include "engine/assets/AssetStore.h"
#include "engine/assets/TemplatePictures.h"
#include "engine/sdl/ImageCache.h"

namespace engine {

PicturePreparer::PicturePreparer(ImageCache& images, AssetStore& assets, Vec2 canvas)
    : m_images(images), m_assets(assets), m_canvas(canvas) {}

// The returned reference stays good when other templates are added later, since an unordered_map
// does not move its elements on a rehash.
const std::vector<PicturePreparer::Need>& PicturePreparer::needs_of(const TemplateAsset& templ) {
  auto found = m_needs.find(templ.path());
  if (found != m_needs.end()) return found->second;
  std::vector<Need> needs;
  for (const TemplatePicture& picture : template_pictures(templ.get(), m_canvas)) {
    std::shared_ptr<const ImageAsset> image;
    // While this is set, prepare_picture() returns at once, so an image loaded here is not also
    // made at its own size.
    m_reading_template = true;
    try {
      image = m_assets.load_as<ImageAsset>(picture.sprite);
    } catch (const std::exception&) {
      // A refused path is told when the instance is made.
    }
    m_reading_template = false;
    if (!image) continue;
    Vec2 size = picture.size;
    const float native_w = static_cast<float>(image->width()), native_h = static_cast<float>(image->height());
    if (picture.native_size && native_w > 0 && native_h > 0) size = {native_w, native_h};
    if (picture.preserve_aspect && native_w > 0 && native_h > 0) {
      // The smaller ratio lets the whole image fit: a 200x100 image in a 100x100 box gives
      // min(0.5, 1) = 0.5, so 100x50.
      const float fit = std::min(size.x / native_w, size.y / native_h);
      size = {native_w * fit, native_h * fit};
    }
    needs.push_back(Need{std::move(image), size});
  }
  return m_needs.emplace(templ.path(), std::move(needs)).first->second;
}

void PicturePreparer::prepare_picture(const ImageAsset& image) {
  if (m_reading_template || image.width() <= 0 || image.height() <= 0) return;
  (void)m_images.prepare(image, static_cast<float>(image.width()) * m_scale, static_cast<float>(image.height()) * m_scale);
}

bool PicturePreparer::prepare(const TemplateAsset& templ) { return prepare(needs_of(templ)); }

bool PicturePreparer::prepare(const std::vector<Need>& needs) {
  bool ready = true;
  for (const Need& need : needs)
    ready = m_images.prepare(*need.image, need.size.x * m_scale, need.size.y * m_scale) && ready;
  // The cache is asked before `ready` is tested, so one picture that is not ready does not stop
  // the rest from being requested.
  return ready;
}

void PicturePreparer::pin(Kept& kept) {
  // The new pins first, so that a picture drawn at the same size at both scales stays.
  std::vector<std::shared_ptr<const ImageCache::Pin>> pins;
  for (const Need& need : kept.needs) pins.push_back(m_images.pin(*need.image, need.size.x * m_scale, need.size.y * m_scale));
  kept.pins = std::move(pins);
  (void)prepare(kept.needs);
}

std::shared_ptr<void> PicturePreparer::keep_ready(const TemplateAsset& templ) { return keep(needs_of(templ)); }

std::shared_ptr<void> PicturePreparer::keep_picture_ready(const ImageAsset& image) {
  if (image.width() <= 0 || image.height() <= 0) return nullptr;
  // The caller's reference gives no ownership, so a shared pointer is fetched by path for the list
  // to hold.
  std::shared_ptr<const ImageAsset> shared = m_assets.load_as<ImageAsset>(image.path());
  if (!shared) return nullptr;
  return keep({Need{std::move(shared), Vec2{static_cast<float>(image.width()), static_cast<float>(image.height())}}});
}

std::shared_ptr<void> PicturePreparer::keep(std::vector<Need> needs) {
  auto kept = std::make_shared<Kept>();
  kept->needs = std::move(needs);
  pin(*kept);
  std::erase_if(m_kept, [](const std::weak_ptr<Kept>& k) { return k.expired(); });
  m_kept.push_back(kept);
  return kept;
}

void PicturePreparer::set_scale(float scale) {
  // Zero, negative and NaN scales all become 1.
  scale = scale > 0 ? scale : 1;
  if (scale == m_scale) return;
  m_scale = scale;
  for (const std::weak_ptr<Kept>& held : m_kept)
    if (std::shared_ptr<Kept> kept = held.lock()) pin(*kept);
}

}  // namespace engine
