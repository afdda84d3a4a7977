#include "engine/sdl/FontDiscovery.h"

#if defined(__EMSCRIPTEN__)

namespace engine {

// A browser has no fontconfig: the page's file system holds the game's own subsets of the
// Simplified Chinese faces at fixed paths (scripts/web.sh makes them).
base::Result<FontFace> match_font(std::string_view pattern) {
  return base::fail("no font matching in the browser build (" + std::string(pattern) + ")");
}

base::Result<FontFiles> find_cjk_fonts() {
  FontFiles files;
  files.regular = {"/fonts/Regular.otf", 0};
  files.bold = {"/fonts/Bold.otf", 0};
  return files;
}

}  // namespace engine

#else

#include <fontconfig/fontconfig.h>

#include <memory>
#include <optional>
#include <string>

namespace engine {

namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct Match {
  FontFace face;
  int weight = FC_WEIGHT_REGULAR;
};

// fontconfig keeps its configuration for the whole process (there is deliberately no FcFini:
// other libraries may share it), so initialising on every query is cheap after the first.
base::Result<Match> query(const std::string& pattern_text) {
  if (!FcInit()) return base::fail("fontconfig could not be initialised");
  PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(pattern_text.c_str())));
  if (!pattern) return base::fail("fontconfig cannot parse the pattern \"" + pattern_text + "\"");
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
  FcChar8* file = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file)
    return base::fail("fontconfig finds no font file for \"" + pattern_text + "\"");
  Match found;
  found.face.path = reinterpret_cast<const char*>(file);
  if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &found.face.index) != FcResultMatch)
    found.face.index = 0;
  if (FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &found.weight) != FcResultMatch)
    found.weight = FC_WEIGHT_REGULAR;
  return found;
}

}  // namespace

base::Result<FontFace> match_font(std::string_view pattern) {
  auto found = query(std::string(pattern));
  if (!found) return base::fail(found.error());
  return found->face;
}

base::Result<FontFiles> find_cjk_fonts() {
  const std::string pattern(kCjkFontPattern);
  auto regular = query(pattern);
  if (!regular)
    return base::fail(regular.error() + "; install the Debian package " +
                      std::string(kCjkFontPackage));

  FontFiles files;
  files.regular = regular->face;
  files.bold = regular->face;
  files.bold_is_real = false;
  // fontconfig answers a bold request with the Regular face when the family has no Bold, so a
  // bold match counts only when it is another face and really bold.
  auto bold = query(pattern + ":weight=bold");
  if (bold && bold->weight >= FC_WEIGHT_BOLD &&
      (bold->face.path != files.regular.path || bold->face.index != files.regular.index)) {
    files.bold = bold->face;
    files.bold_is_real = true;
  }
  return files;
}

}  // namespace engine

#endif
