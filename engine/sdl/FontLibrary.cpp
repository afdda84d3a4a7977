/*
 * Turns a weight and size into an SDL_ttf handle, and handles into measurements. A key leads to
 * its slot; an empty slot is filled by acquire, which resizes a handle taken by make_room or has
 * open_face open a new one. Outlined handles live in a list of their own but share the same limit
 * and the same use counter. The font files stay mapped under the handles, so handles are closed
 * before their mapping goes.
 */
#include "engine/sdl/FontLibrary.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Error.h"

namespace engine {

namespace {

// Used as a slot index too, so it must not exceed kMaxFontSize.
constexpr int kProbeSize = 32;
// One more than the largest size, because a size is used directly as an index.
constexpr size_t kSizesPerWeight = kMaxFontSize + 1;

std::string describe(const FontFace& face) {
  return face.path + " (face " + std::to_string(face.index) + ")";
}

std::string install_hint() {
  return "install the Debian package " + std::string(kCjkFontPackage) + " (apt-get install " +
         std::string(kCjkFontPackage) + ")";
}

[[noreturn]] void throw_open_failure(const FontFace& face, int size) {
  throw base::DataError("cannot open the font " + describe(face) + " at size " +
                        std::to_string(size) + ": " + TTF_GetError());
}

}  // namespace

base::Result<std::unique_ptr<FontLibrary>> FontLibrary::open_system(size_t max_open_fonts) {
  auto files = find_cjk_fonts();
  if (!files) return base::fail("no font for Chinese text: " + files.error());
  return open(*files, max_open_fonts);
}

base::Result<std::unique_ptr<FontLibrary>> FontLibrary::open(const FontFiles& files,
                                                             size_t max_open_fonts) {
  if (TTF_Init() != 0) return base::fail(std::string("SDL_ttf could not start: ") + TTF_GetError());
  // A limit of 1 becomes 4. Plain new is used because the constructor is private.
  std::unique_ptr<FontLibrary> library(new FontLibrary(files, std::max<size_t>(max_open_fonts, 4)));
  // Set before anything else can fail: each early return below destroys the library, and its
  // destructor then balances TTF_Init.
  library->m_ttf_started = true;
  library->m_regular_file = map_file(files.regular.path);
  // Faces in one file share one mapping, which is why the unmapping code compares the two pointers
  // first.
  library->m_bold_file =
      files.bold.path == files.regular.path ? library->m_regular_file : map_file(files.bold.path);
  // Regular sizes fill the first half and Bold the second. The vector keeps this length
  // afterwards, so references to slots stay valid while handles come and go.
  library->m_slots.resize(2 * kSizesPerWeight);

  // The probe handle stays in its slot and serves later requests for this size. Its last_used is
  // still 0, so until it is asked for it is the first of its face to be given up.
  Slot& regular_slot = library->m_slots[kProbeSize];
  regular_slot.font = library->open_face(FontWeight::Regular, kProbeSize, 0);
  if (!regular_slot.font)
    return base::fail("cannot open the font " + describe(files.regular) + ": " + TTF_GetError() +
                      "; " + install_hint());
  if (!TTF_GlyphIsProvided32(regular_slot.font, kCjkProbeGlyph))
    return base::fail("the font " + describe(files.regular) + " found for \"" +
                      std::string(kCjkFontPattern) +
                      "\" has no Chinese glyphs (U+7075 灵 is missing); " + install_hint());

  Slot& bold_slot = library->m_slots[kSizesPerWeight + kProbeSize];
  bold_slot.font = library->open_face(FontWeight::Bold, kProbeSize, 0);
  if (!bold_slot.font || !TTF_GlyphIsProvided32(bold_slot.font, kCjkProbeGlyph)) {
    if (bold_slot.font) {
      // The handle reads from the bold mapping, so it has to be closed before that mapping is
      // removed below.
      TTF_CloseFont(bold_slot.font);
      bold_slot.font = nullptr;
      --library->m_open;
    }
    // Both fields change before open_face runs again, since it picks the face and the bold style
    // from them.
    library->m_files.bold = library->m_files.regular;
    library->m_files.bold_is_real = false;
    if (library->m_bold_file.data && library->m_bold_file.data != library->m_regular_file.data)
      munmap(const_cast<void*>(library->m_bold_file.data), library->m_bold_file.size);
    library->m_bold_file = library->m_regular_file;
    bold_slot.font = library->open_face(FontWeight::Bold, kProbeSize, 0);
    if (!bold_slot.font)
      return base::fail("cannot open the font " + describe(files.regular) + ": " + TTF_GetError());
  }
  return library;
}

// Fonts go first, then the mappings they read from, and SDL_ttf last.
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
    // The mapping outlives the descriptor, so the file can be closed right after.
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
    // The stream reads the mapping in place without copying it. The 1 in the next call makes
    // SDL_ttf close the stream together with the font.
    SDL_RWops* stream = SDL_RWFromConstMem(file.data, static_cast<int>(file.size));
    if (stream) font = TTF_OpenFontIndexRW(stream, 1, size, face.index);
  } else {
    font = TTF_OpenFontIndex(face.path.c_str(), size, face.index);
  }
  if (!font) return nullptr;
  ++m_open;
  ++m_opened;
  // Without a real Bold the face is the Regular one, and the style makes it bold.
  if (weight == FontWeight::Bold && !m_files.bold_is_real) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  if (outline > 0) TTF_SetFontOutline(font, outline);
  return font;
}

// Below the limit the loop is skipped and nullptr means "open a new one". At the limit each pass
// picks one handle from the slots and the outlined list together, and either returns it or closes
// it and checks again.
TTF_Font* FontLibrary::make_room(FontWeight weight) {
  while (m_open >= m_max_open) {
    // The least recently used handle of the wanted face if one is open, else of any face.
    Slot* oldest_slot = nullptr;
    size_t oldest_outlined = m_outlined.size();
    uint64_t oldest = UINT64_MAX;
    bool oldest_fits = false;
    auto consider = [&](uint64_t used, FontWeight of) {
      const bool fits = same_face(of, weight);
      // A handle of the wanted face beats one of another face whatever their age; age decides only
      // between equals. With Regular wanted, a Regular handle used at tick 9 is taken before a
      // real Bold one used at tick 3.
      if ((fits && !oldest_fits) || (fits == oldest_fits && used < oldest)) {
        oldest = used;
        oldest_fits = fits;
        return true;
      }
      return false;
    };
    for (size_t i = 0; i < m_slots.size(); ++i) {
      Slot& slot = m_slots[i];
      if (slot.font && consider(slot.last_used, i < kSizesPerWeight ? FontWeight::Regular : FontWeight::Bold))
        oldest_slot = &slot, oldest_outlined = m_outlined.size();
    }
    for (size_t i = 0; i < m_outlined.size(); ++i) {
      // Only one of the two markers is ever set, so the last winner alone is taken.
      if (consider(m_outlined[i].last_used, m_outlined[i].key.weight)) oldest_slot = nullptr, oldest_outlined = i;
    }
    TTF_Font* taken = nullptr;
    if (oldest_outlined < m_outlined.size()) {
      taken = m_outlined[oldest_outlined].font;
      m_outlined.erase(m_outlined.begin() + static_cast<std::ptrdiff_t>(oldest_outlined));
    } else if (oldest_slot) {
      taken = oldest_slot->font;
      oldest_slot->font = nullptr;
    } else {
      return nullptr;
    }
    // It leaves its old place but not the count, so the caller must either reuse it or close it
    // and lower m_open.
    if (oldest_fits) return taken;  // still counted as open
    TTF_CloseFont(taken);
    --m_open;
  }
  return nullptr;
}

// Compares files and indexes, not weights: when Bold is the Regular face emboldened, handles of
// both weights are interchangeable.
bool FontLibrary::same_face(FontWeight a, FontWeight b) const {
  const FontFace& first = a == FontWeight::Bold ? m_files.bold : m_files.regular;
  const FontFace& second = b == FontWeight::Bold ? m_files.bold : m_files.regular;
  return first.path == second.path && first.index == second.index;
}

TTF_Font* FontLibrary::acquire(FontWeight weight, int size, int outline) {
  if (TTF_Font* reused = make_room(weight)) {
    const bool embolden = weight == FontWeight::Bold && !m_files.bold_is_real;
    if (TTF_SetFontSize(reused, size) == 0) {
      // The handle may come from the other weight or from an outlined entry, so style and outline
      // are both set anew, even to normal and 0.
      TTF_SetFontStyle(reused, embolden ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
      TTF_SetFontOutline(reused, outline);
      ++m_resized;
      return reused;
    }
    // A handle that cannot take the size is dropped from the count, which leaves room for the
    // fresh one opened below.
    TTF_CloseFont(reused);
    --m_open;
  }
  return open_face(weight, size, outline);
}

// One family for now, so a key's slot is found by weight and size alone.
FontLibrary::Slot& FontLibrary::slot_of(FontKey key) {
  const auto size = static_cast<size_t>(clamp_font_size(key.size));
  return m_slots[(key.weight == FontWeight::Bold ? kSizesPerWeight : 0) + size];
}

TTF_Font* FontLibrary::handle(Slot& slot, FontKey key) {
  if (!slot.font) {
    const int size = clamp_font_size(key.size);
    slot.font = acquire(key.weight, size, 0);
    if (!slot.font)
      throw_open_failure(key.weight == FontWeight::Bold ? m_files.bold : m_files.regular, size);
  }
  // The counter rises with each use, so a smaller last_used means used longer ago.
  slot.last_used = ++m_tick;
  // Height 0 marks a size not measured yet; a reopened slot keeps its earlier numbers.
  if (slot.metrics.height == 0) {
    slot.metrics.ascent = TTF_FontAscent(slot.font);
    // SDL_ttf gives the descent as a negative offset from the baseline; here it becomes a
    // distance, so -7 is kept as 7.
    slot.metrics.descent = -TTF_FontDescent(slot.font);
    slot.metrics.height = TTF_FontHeight(slot.font);
    slot.metrics.line_skip = TTF_FontLineSkip(slot.font);
  }
  return slot.font;
}

TTF_Font* FontLibrary::font(FontKey key) { return handle(slot_of(key), key); }

TTF_Font* FontLibrary::outlined_font(FontKey key, int outline) {
  if (outline <= 0) return font(key);
  // Clamped before the search, so that sizes beyond the range find the entry of the nearest
  // allowed size instead of adding duplicates.
  key.size = static_cast<int16_t>(clamp_font_size(key.size));
  for (Outlined& entry : m_outlined) {
    if (entry.key == key && entry.outline == outline) {
      entry.last_used = ++m_tick;
      return entry.font;
    }
  }
  // This may erase an entry of m_outlined, so the new one is added only afterwards.
  TTF_Font* outlined = acquire(key.weight, key.size, outline);
  if (!outlined)
    throw_open_failure(key.weight == FontWeight::Bold ? m_files.bold : m_files.regular, key.size);
  m_outlined.push_back(Outlined{key, outline, outlined, ++m_tick});
  return outlined;
}

const char* FontLibrary::terminated(std::string_view text) {
  // A string_view need not end in a NUL, which SDL_ttf's text functions rely on.
  m_scratch.assign(text);
  return m_scratch.c_str();
}

FontMetrics FontLibrary::metrics(FontKey key) {
  Slot& slot = slot_of(key);
  // A size measured once is answered without reopening its font.
  if (slot.metrics.height == 0) handle(slot, key);
  return slot.metrics;
}

int FontLibrary::width(FontKey key, std::string_view text) {
  if (text.empty()) return 0;
  TTF_Font* handle = font(key);
  int width = 0;
  int height = 0;
  // Text that SDL_ttf cannot measure counts as having no width.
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
  // The count is in characters, not bytes: if both characters of "灵石" fit it is 2, though they
  // take 6 bytes.
  return TextFit{count, extent};
}

}  // namespace engine
