// The opened fonts of the game and the real glyph measurements behind text layout. It starts
// SDL_ttf itself (no video subsystem needed, so headless runs measure exactly as the window
// does), opens the Chinese faces found through fontconfig and refuses faces that cannot draw
// Chinese: a failed open names the Debian package to install, and the app exits with status 1.
// Each (weight, size) is opened on first use. An open handle costs about 2.5 MB with the CJK
// faces, so at most max_open_fonts stay open; when another is needed the least recently used
// one is given the new size (and outline) if it is of the same face, which keeps the parsed
// face: opening the CJK face anew takes about a millisecond, and a screen's first frame asks
// for a dozen sizes. The metrics of every size stay known. Steady frames touch no font at all: layouts and text pictures are cached above this.
// SDL_ttf is not thread-safe, so the library belongs to the main thread.
//
//   auto fonts = FontLibrary::open_system();
//   if (!fonts) { std::fprintf(stderr, "%s\n", fonts.error().c_str()); return 1; }
//   TextLayoutCache layouts(**fonts);
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "engine/sdl/FontDiscovery.h"
#include "engine/text/TextMeasurer.h"

// SDL_ttf's handle, declared as SDL_ttf does so that code outside engine/sdl/ can own the
// library without seeing SDL headers.
struct _TTF_Font;
using TTF_Font = _TTF_Font;

namespace engine {

// The glyph every face must provide: 灵, common in the game's texts and absent from
// Latin-only fonts.
constexpr char32_t kCjkProbeGlyph = 0x7075;

class FontLibrary final : public TextMeasurer {
 public:
  static constexpr size_t kDefaultMaxOpenFonts = 12;

  // Opens the faces and checks that they provide kCjkProbeGlyph. A Bold file without it is
  // replaced by the Regular face emboldened; a Regular face without it is a failure.
  // max_open_fonts is at least 4.
  static base::Result<std::unique_ptr<FontLibrary>> open(
      const FontFiles& files, size_t max_open_fonts = kDefaultMaxOpenFonts);
  // find_cjk_fonts() then open().
  static base::Result<std::unique_ptr<FontLibrary>> open_system(
      size_t max_open_fonts = kDefaultMaxOpenFonts);

  ~FontLibrary() override;
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The font for a key, opened if it is not open; the size is clamped into the font size
  // range. Use the handle at once and do not keep it: it stays valid only until
  // max_open_fonts - 1 other handles have been asked for. Throws base::DataError if the file
  // can no longer be opened.
  TTF_Font* font(FontKey key);
  // A separate handle of the same face with an outline of `outline` pixels, for rasterising
  // outlines without disturbing the glyph cache of the plain handle. Same lifetime as font().
  TTF_Font* outlined_font(FontKey key, int outline);

  const FontFiles& files() const { return m_files; }
  // Handles open now, opened since the start (reopenings included) and given another size
  // instead of being closed; outlined ones count.
  size_t fonts_open() const { return m_open; }
  size_t fonts_opened() const { return m_opened; }
  size_t fonts_resized() const { return m_resized; }

  FontMetrics metrics(FontKey key) override;
  int width(FontKey key, std::string_view text) override;
  TextFit fit(FontKey key, std::string_view text, int max_width) override;

 private:
  struct Slot {
    TTF_Font* font = nullptr;
    FontMetrics metrics;  // kept after the handle is closed
    uint64_t last_used = 0;
  };
  struct Outlined {
    FontKey key;
    int outline = 0;
    TTF_Font* font = nullptr;
    uint64_t last_used = 0;
  };
  // A font file mapped into memory. FreeType reads glyph outlines on demand, and through a
  // file that is a seek and a read per glyph; from the mapping it is a copy, which makes a
  // first layout several times faster. Only the pages of glyphs in use become resident.
  struct MappedFile {
    const void* data = nullptr;
    size_t size = 0;
  };

  FontLibrary(FontFiles files, size_t max_open_fonts)
      : m_files(std::move(files)), m_max_open(max_open_fonts) {}
  Slot& slot_of(FontKey key);
  // The open handle of a slot, opening it (and closing another) when needed.
  TTF_Font* handle(Slot& slot, FontKey key);
  // When max_open_fonts are open, takes the least recently used handle of the face `weight`
  // uses from its place and returns it (still counted open) to be resized; with none of that
  // face open, closes least recently used handles until one more may be opened and returns
  // nullptr.
  TTF_Font* make_room(FontWeight weight);
  // A handle of the face at that size and outline: a taken one resized, or a new one.
  TTF_Font* acquire(FontWeight weight, int size, int outline);
  bool same_face(FontWeight a, FontWeight b) const;
  TTF_Font* open_face(FontWeight weight, int size, int outline);
  // A NUL-terminated copy in reused storage, valid until the next call.
  const char* terminated(std::string_view text);

  static MappedFile map_file(const std::string& path);

  FontFiles m_files;
  MappedFile m_regular_file;
  MappedFile m_bold_file;
  bool m_ttf_started = false;
  std::vector<Slot> m_slots;  // by weight and size
  std::vector<Outlined> m_outlined;
  std::string m_scratch;
  size_t m_max_open;
  size_t m_open = 0;
  size_t m_opened = 0;
  size_t m_resized = 0;
  uint64_t m_tick = 0;
};

}  // namespace engine
