// Textures of laid-out text runs, so that a label is rasterised once and then only drawn:
// rendering 300 strings from scratch costs tens of milliseconds, drawing them a fraction of one.
// A picture is keyed by what it shows (the run's text, face, raster size, fill and outline
// colours, outline width), so equal labels share one texture and a label whose text changes
// gets a new one while the old one ages out. Alpha is not part of the key: the renderer fades
// a picture with the texture's alpha, so fading text never rasterises.
//
// Runs are rasterised at the size they cover on the output (the font size times the output's
// scale), so text in a small window is drawn 1:1 with the font's own hinting rather than
// shrunk from a large picture. Pictures not drawn for a while are released at end_frame().
//
//   TextTextureCache texts(renderer, fonts);
//   const TextPicture* p = texts.get(layout, run, label_color, outline_color, 0.5f);
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/sdl/FontLibrary.h"
#include "engine/text/TextColor.h"
#include "engine/text/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct TextPicture {
  SDL_Texture* texture = nullptr;
  int width = 0;  // texture pixels
  int height = 0;
  int outline = 0;  // the raster's outline margin on each side, in texture pixels
};

class TextTextureCache {
 public:
  // Pictures not drawn for this many frames are released, and past kBudgetBytes every picture
  // not drawn in the current frame is.
  static constexpr uint64_t kKeepFrames = 300;
  static constexpr size_t kBudgetBytes = size_t{48} << 20;

  TextTextureCache(SDL_Renderer* renderer, FontLibrary& fonts);
  ~TextTextureCache();
  TextTextureCache(const TextTextureCache&) = delete;
  TextTextureCache& operator=(const TextTextureCache&) = delete;

  // The picture of one run of `layout` in the run's colour (or `color` when the markup gave
  // none), with the layout's outline in `outline_color`, rasterised at `scale` output pixels
  // per design pixel. The colours' alpha is ignored (see above). Null for a run with nothing
  // to draw.
  const TextPicture* get(const TextLayout& layout, const TextRun& run, TextColor color,
                         TextColor outline_color, float scale);

  // The raster font size and outline for a design size at an output scale.
  static int raster_size(int design_size, float scale);
  static int raster_outline(int design_outline, float scale);

  void end_frame();
  void clear();

  size_t size() const { return m_entries.size(); }
  size_t texture_bytes() const { return m_bytes; }
  uint64_t rasterisations() const { return m_rasterisations; }

 private:
  struct Key {
    FontKey font;  // at raster size
    int outline = 0;
    uint32_t fill = 0;  // 0xRRGGBB
    uint32_t outline_rgb = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct Entry {
    std::string text;
    Key key;
    TextPicture picture;
    uint64_t last_used = 0;
  };

  static size_t hash_of(std::string_view text, const Key& key);
  void release(Entry& entry);

  SDL_Renderer* m_renderer;
  bool m_software;  // SDL's software renderer: textures are streaming ones
  FontLibrary& m_fonts;
  std::unordered_multimap<size_t, Entry> m_entries;
  uint64_t m_frame = 1;
  size_t m_bytes = 0;
  uint64_t m_rasterisations = 0;
};

}  // namespace engine
