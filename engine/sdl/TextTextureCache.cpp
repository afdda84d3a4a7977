/*
 * Finds a text run's texture by hash, then by full key and text, and rasterises it on a miss.
 * get() stamps the entry with the current frame number; end_frame() evicts by the age of those
 * stamps and then advances the number, so it belongs after the frame's draws. get() adds a new
 * texture's size to m_bytes and release() takes it off. A pointer from get() holds until
 * end_frame() or clear() drops its entry.
 */
#include "engine/sdl/TextTextureCache.h"

#include <SDL.h>

#include <cmath>
#include <algorithm>

#include "engine/sdl/SoftwareBlitter.h"
#include "engine/sdl/TextRaster.h"

namespace engine {

namespace {

uint32_t rgb_of(TextColor c) { return uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b; }

TextColor opaque(uint32_t rgb) { return TextColor::from_rgb(rgb, 255); }

// Scales within this much of 1 rasterise at the design size itself: the screenshot and a
// window of the design's own size then draw exactly the pictures the layout measured.
constexpr float kUnitScaleSlack = 0.02f;

}  // namespace

TextTextureCache::TextTextureCache(SDL_Renderer* renderer, FontLibrary& fonts)
    : m_renderer(renderer), m_software(SoftwareBlitter::is_software(renderer)), m_fonts(fonts) {}

// SDL_DestroyRenderer frees a renderer's textures itself, so the cache has to be destroyed before
// its renderer.
TextTextureCache::~TextTextureCache() { clear(); }

int TextTextureCache::raster_size(int design_size, float scale) {
  if (std::abs(scale - 1.0f) <= kUnitScaleSlack) return clamp_font_size(design_size);
  // Size 30 at scale 1.5 asks for 45, before clamping.
  return clamp_font_size(static_cast<int>(std::lround(static_cast<float>(design_size) * scale)));
}

int TextTextureCache::raster_outline(int design_outline, float scale) {
  if (design_outline <= 0) return 0;
  if (std::abs(scale - 1.0f) <= kUnitScaleSlack) return design_outline;
  // An outline never rounds away: width 1 at scale 0.3 rounds to 0 and is raised to 1.
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(design_outline) * scale)));
}

size_t TextTextureCache::hash_of(std::string_view text, const Key& key) {
  size_t h = std::hash<std::string_view>{}(text);
  // Size fills bits 0 to 15, weight 16 to 23, family 24 to 31 and outline 32 to 39. Outlines 1 and
  // 257 therefore hash alike, which costs only a collision, since get() compares the whole key.
  const uint64_t packed = uint64_t{static_cast<uint16_t>(key.font.size)} |
                          uint64_t{static_cast<uint8_t>(key.font.weight)} << 16 |
                          uint64_t{static_cast<uint8_t>(key.font.family)} << 24 |
                          uint64_t{static_cast<uint8_t>(key.outline)} << 32;
  const uint64_t colours = uint64_t{key.fill} << 24 ^ key.outline_rgb;
  h ^= std::hash<uint64_t>{}(packed) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  h ^= std::hash<uint64_t>{}(colours) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

const TextPicture* TextTextureCache::get(const TextLayout& layout, const TextRun& run, TextColor color,
                                         TextColor outline_color, float scale) {
  const std::string_view text = layout.run_text(run);
  if (text.empty()) return nullptr;
  Key key;
  key.font = run.font;
  key.font.size = static_cast<int16_t>(raster_size(run.font.size, scale));
  key.outline = raster_outline(layout.outline, scale);
  key.fill = rgb_of(run.color.value_or(color));
  // With no outline its colour cannot show, so zero lets runs that differ only in that colour
  // share an entry.
  key.outline_rgb = key.outline > 0 ? rgb_of(outline_color) : 0;

  const size_t hash = hash_of(text, key);
  auto [begin, end] = m_entries.equal_range(hash);
  for (auto it = begin; it != end; ++it) {
    Entry& entry = it->second;
    if (entry.key == key && entry.text == text) {
      // Failed entries are stamped too, so they stay remembered while they are still asked for.
      entry.last_used = m_frame;
      return entry.picture.texture ? &entry.picture : nullptr;
    }
  }

  // Failed attempts count as well; WidgetRenderer::work_done() reads this to tell whether an item
  // needed work.
  ++m_rasterisations;
  Entry entry;
  entry.text = std::string(text);
  entry.key = key;
  entry.last_used = m_frame;
  TextSurface surface = render_outlined_text(m_fonts, key.font, text, opaque(key.fill),
                                             opaque(key.outline_rgb), key.outline);
  // A failed rasterisation is remembered as an empty picture, so it is not retried each frame.
  if (surface) {
    // On the software renderer a streaming texture, whose pixels the copies read in place.
    SDL_Texture* texture = m_software ? SoftwareBlitter::readable_texture(m_renderer, surface.get())
                                      : SDL_CreateTextureFromSurface(m_renderer, surface.get());
    if (texture) {
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
      entry.picture = TextPicture{texture, surface->w, surface->h, key.outline};
      // Four bytes a pixel: a 200×40 picture counts 32,000. release() must subtract the same
      // product.
      m_bytes += static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4;
    }
  }
  // Adding entries to an unordered_multimap never moves existing ones, so pointers handed out
  // earlier in the frame stay good.
  Entry& stored = m_entries.emplace(hash, std::move(entry))->second;
  return stored.picture.texture ? &stored.picture : nullptr;
}

void TextTextureCache::release(Entry& entry) {
  if (!entry.picture.texture) return;
  SDL_DestroyTexture(entry.picture.texture);
  m_bytes -= static_cast<size_t>(entry.picture.width) * static_cast<size_t>(entry.picture.height) * 4;
  entry.picture = {};
}

void TextTextureCache::end_frame() {
  // Decided once, before anything is freed, so the pass does not stop when the total drops below
  // the budget. Pictures drawn this frame have age 0 and stay, even if they alone exceed it.
  const bool over_budget = m_bytes > kBudgetBytes;
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    const uint64_t age = m_frame - it->second.last_used;
    if (age > kKeepFrames || (over_budget && age > 0)) {
      release(it->second);
      it = m_entries.erase(it);
    } else {
      ++it;
    }
  }
  ++m_frame;
}

void TextTextureCache::clear() {
  // An Entry has no destructor that frees its texture, so each one is released before the map is
  // emptied.
  for (auto& [hash, entry] : m_entries) release(entry);
  m_entries.clear();
  m_bytes = 0;
}

}  // namespace engine
