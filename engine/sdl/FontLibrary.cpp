#include "engine/sdl/FontLibrary.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "base/Error.h"

namespace engine {

namespace {

constexpr int kProbeSize = 32;
constexpr size_t kSizesPerWeight = kMaxFontSize + 1;

std::string describe(const FontFace& face) {
  return face.path + " (face " + std::to_string(face.index) + ")";
}

std::string install_hint() {
  return "install the Debian package " + std::string(kCjkFontPackage) + " (apt-get install " +
         std::string(kCjkFontPackage) + ")";
}

}  // namespace

base::Result<std::unique_ptr<FontLibrary>> FontLibrary::open_system() {
  auto files = find_cjk_fonts();
  if (!files) return base::fail("no font for Chinese text: " + files.error());
  return open(*files);
}

base::Result<std::unique_ptr<FontLibrary>> FontLibrary::open(const FontFiles& files) {
  if (TTF_Init() != 0) return base::fail(std::string("SDL_ttf could not start: ") + TTF_GetError());
  std::unique_ptr<FontLibrary> library(new FontLibrary(files));
  library->m_ttf_started = true;
  library->m_regular_file = map_file(files.regular.path);
  library->m_bold_file =
      files.bold.path == files.regular.path ? library->m_regular_file : map_file(files.bold.path);
  library->m_slots.resize(2 * kSizesPerWeight);

  TTF_Font* regular = library->open_face(FontWeight::Regular, kProbeSize, 0);
  if (!regular)
    return base::fail("cannot open the font " + describe(files.regular) + ": " + TTF_GetError() +
                      "; " + install_hint());
  library->m_slots[kProbeSize].font = regular;  // owned from here on, whatever happens next
  if (!TTF_GlyphIsProvided32(regular, kCjkProbeGlyph))
    return base::fail("the font " + describe(files.regular) + " found for \"" +
                      std::string(kCjkFontPattern) +
                      "\" has no Chinese glyphs (U+7075 灵 is missing); " + install_hint());

  TTF_Font* bold = library->open_face(FontWeight::Bold, kProbeSize, 0);
  if (!bold || !TTF_GlyphIsProvided32(bold, kCjkProbeGlyph)) {
    if (bold) TTF_CloseFont(bold);
    library->m_files.bold = library->m_files.regular;
    library->m_files.bold_is_real = false;
    if (library->m_bold_file.data != library->m_regular_file.data && library->m_bold_file.data)
      munmap(const_cast<void*>(library->m_bold_file.data), library->m_bold_file.size);
    library->m_bold_file = library->m_regular_file;
    bold = library->open_face(FontWeight::Bold, kProbeSize, 0);
    if (!bold)
      return base::fail("cannot open the font " + describe(files.regular) + ": " + TTF_GetError());
  }
  library->m_slots[kSizesPerWeight + kProbeSize].font = bold;
  return library;
}

FontLibrary::~FontLibrary() {
  for (Slot& slot : m_slots)
    if (slot.font) TTF_CloseFont(slot.font);
  for (Outlined& outlined : m_outlined) TTF_CloseFont(outlined.font);
  if (m_bold_file.data && m_bold_file.data != m_regular_file.data)
    munmap(const_cast<void*>(m_bold_file.data), m_bold_file.size);
  if (m_regular_file.data) munmap(const_cast<void*>(m_regular_file.data), m_regular_file.size);
  if (m_ttf_started) TTF_Quit();
}

// A file that cannot be mapped is opened by path instead: slower, same glyphs.
FontLibrary::MappedFile FontLibrary::map_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  MappedFile file;
  struct stat info {};
  // SDL's memory streams take an int size; no font comes near that, but a bad path might.
  if (fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size < INT32_MAX) {
    void* data = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (data != MAP_FAILED) file = MappedFile{data, static_cast<size_t>(info.st_size)};
  }
  ::close(fd);
  return file;
}

TTF_Font* FontLibrary::open_face(FontWeight weight, int size, int outline) {
  const FontFace& face = weight == FontWeight::Bold ? m_files.bold : m_files.regular;
  const MappedFile& file = weight == FontWeight::Bold ? m_bold_file : m_regular_file;
  TTF_Font* font = nullptr;
  if (file.data) {
    SDL_RWops* stream = SDL_RWFromConstMem(file.data, static_cast<int>(file.size));
    if (stream) font = TTF_OpenFontIndexRW(stream, 1, size, face.index);
  } else {
    font = TTF_OpenFontIndex(face.path.c_str(), size, face.index);
  }
  if (!font) return nullptr;
  ++m_open_count;
  if (weight == FontWeight::Bold && !m_files.bold_is_real) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  if (outline > 0) TTF_SetFontOutline(font, outline);
  return font;
}

// One family for now, so a key's slot is found by weight and size alone.
FontLibrary::Slot& FontLibrary::slot(FontKey key) {
  const auto size = static_cast<size_t>(clamp_font_size(key.size));
  Slot& slot = m_slots[(key.weight == FontWeight::Bold ? kSizesPerWeight : 0) + size];
  if (!slot.font) {
    slot.font = open_face(key.weight, static_cast<int>(size), 0);
    if (!slot.font)
      throw base::DataError(
          "cannot open the font " +
          describe(key.weight == FontWeight::Bold ? m_files.bold : m_files.regular) + " at size " +
          std::to_string(size) + ": " + TTF_GetError());
  }
  if (slot.metrics.height == 0) {
    slot.metrics.ascent = TTF_FontAscent(slot.font);
    slot.metrics.descent = -TTF_FontDescent(slot.font);
    slot.metrics.height = TTF_FontHeight(slot.font);
    slot.metrics.line_skip = TTF_FontLineSkip(slot.font);
  }
  return slot;
}

TTF_Font* FontLibrary::font(FontKey key) { return slot(key).font; }

TTF_Font* FontLibrary::outlined_font(FontKey key, int outline) {
  if (outline <= 0) return font(key);
  key.size = static_cast<int16_t>(clamp_font_size(key.size));
  for (const Outlined& entry : m_outlined)
    if (entry.key == key && entry.outline == outline) return entry.font;
  TTF_Font* outlined = open_face(key.weight, key.size, outline);
  if (!outlined)
    throw base::DataError(
        "cannot open the font " +
        describe(key.weight == FontWeight::Bold ? m_files.bold : m_files.regular) + " at size " +
        std::to_string(key.size) + ": " + TTF_GetError());
  m_outlined.push_back(Outlined{key, outline, outlined});
  return outlined;
}

const char* FontLibrary::terminated(std::string_view text) {
  m_scratch.assign(text);
  return m_scratch.c_str();
}

FontMetrics FontLibrary::metrics(FontKey key) { return slot(key).metrics; }

int FontLibrary::width(FontKey key, std::string_view text) {
  if (text.empty()) return 0;
  TTF_Font* handle = font(key);
  int width = 0;
  int height = 0;
  if (TTF_SizeUTF8(handle, terminated(text), &width, &height) != 0) return 0;
  return width;
}

TextFit FontLibrary::fit(FontKey key, std::string_view text, int max_width) {
  // SDL_ttf reads a width of zero as "no limit", so the empty cases are answered here.
  if (text.empty() || max_width <= 0) return {};
  TTF_Font* handle = font(key);
  int extent = 0;
  int count = 0;
  if (TTF_MeasureUTF8(handle, terminated(text), max_width, &extent, &count) != 0) return {};
  return TextFit{count, extent};
}

}  // namespace engine
