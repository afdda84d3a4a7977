// The opened fonts of the game and the real glyph measurements behind text layout. It starts
// SDL_ttf itself (no video subsystem needed, so headless runs measure exactly as the window
// does), opens the Chinese faces found through fontconfig and refuses faces that cannot draw
// Chinese: a failed open names the Debian package to install, and the app exits with status 1.
// Each (weight, size) is opened once, on first use, and kept until the library is destroyed;
// SDL_ttf is not thread-safe, so the library belongs to the main thread.
//
//   auto fonts = FontLibrary::open_system();
//   if (!fonts) { std::fprintf(stderr, "%s\n", fonts.error().c_str()); return 1; }
//   TextLayoutCache layouts(**fonts);
#pragma once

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
  // Opens the faces and checks that they provide kCjkProbeGlyph. A Bold file without it is
  // replaced by the Regular face emboldened; a Regular face without it is a failure.
  static base::Result<std::unique_ptr<FontLibrary>> open(const FontFiles& files);
  // find_cjk_fonts() then open().
  static base::Result<std::unique_ptr<FontLibrary>> open_system();

  ~FontLibrary() override;
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The font for a key, opened on first use; the size is clamped into the font size range.
  // Throws base::DataError if the file can no longer be opened.
  TTF_Font* font(FontKey key);
  // A separate handle of the same face with an outline of `outline` pixels, for rasterising
  // outlines without disturbing the glyph cache of the plain handle.
  TTF_Font* outlined_font(FontKey key, int outline);

  const FontFiles& files() const { return m_files; }
  // Handles opened so far, outlined ones included.
  size_t open_font_count() const { return m_open_count; }

  FontMetrics metrics(FontKey key) override;
  int width(FontKey key, std::string_view text) override;
  TextFit fit(FontKey key, std::string_view text, int max_width) override;

 private:
  struct Slot {
    TTF_Font* font = nullptr;
    FontMetrics metrics;
  };
  struct Outlined {
    FontKey key;
    int outline = 0;
    TTF_Font* font = nullptr;
  };
  // A font file mapped into memory. FreeType reads glyph outlines on demand, and through a
  // file that is a seek and a read per glyph; from the mapping it is a copy, which makes a
  // first layout several times faster. Only the pages of glyphs in use become resident.
  struct MappedFile {
    const void* data = nullptr;
    size_t size = 0;
  };

  explicit FontLibrary(FontFiles files) : m_files(std::move(files)) {}
  Slot& slot(FontKey key);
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
  size_t m_open_count = 0;
};

}  // namespace engine
