// The pictures and the font check through the xiuxian binary itself, with no display.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "../e2e/RunBinary.h"
#include "../runtime/TempDir.h"

namespace {

using testing_support::RunResult;
using testing_support::TempDir;

// The run with FONTCONFIG_FILE pointing at `fonts_conf` when it is given.
RunResult run(const std::vector<std::string>& arguments, const TempDir& dir, const std::string& fonts_conf = {}) {
  // The value is copied into a string because setenv may invalidate the pointer getenv returned;
  // the pointer itself is later used only to tell whether the variable was set.
  const char* saved = std::getenv("FONTCONFIG_FILE");
  const std::string before = saved ? saved : "";
  if (!fonts_conf.empty()) setenv("FONTCONFIG_FILE", fonts_conf.c_str(), 1);
  RunResult r = testing_support::run_xiuxian(arguments, dir.path());
  // Puts the test process's own environment back, so a later run without `fonts_conf` sees the
  // original setup. A variable that was unset is removed again rather than left as an empty
  // string.
  if (!fonts_conf.empty()) {
    if (saved)
      setenv("FONTCONFIG_FILE", before.c_str(), 1);
    else
      unsetenv("FONTCONFIG_FILE");
  }
  return r;
}

struct Picture {
  int width = 0, height = 0;
  int distinct_colours = 0;  // in a coarse sample: a real picture has many
};

// A file that is missing or cannot be decoded gives the all-zero Picture, so the callers' size
// checks fail instead of the helper crashing.
Picture read_picture(const std::filesystem::path& file) {
  Picture p;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return p;
  // With one fixed 32-bit format, each pixel can be read below as a single uint32_t whatever the
  // PNG stored.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  p.width = s->w;
  p.height = s->h;
  std::vector<uint32_t> seen;
  // On a 1080 by 1920 picture this visits 30 columns and 52 rows, 1560 pixels, few enough for the
  // linear search in `seen`.
  for (int y = 0; y < s->h; y += 37)
    for (int x = 0; x < s->w; x += 37) {
      // The pitch counts bytes and may include padding, so the row offset is added before the
      // cast; x then counts whole pixels.
      const uint32_t v = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
      if (std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
    }
  p.distinct_colours = static_cast<int>(seen.size());
  SDL_FreeSurface(s);
  return p;
}

TEST(AppPictures, ScreenshotFlagAndShotStepWriteTheDesignCanvas) {
  TempDir dir;
  RunResult consent = run({"--data-dir", "data", "--screenshot", "同意.png", "--frames", "5"}, dir);
  ASSERT_EQ(consent.status, 0) << consent.err;
  const Picture first = read_picture(dir.path() / "同意.png");
  EXPECT_EQ(first.width, 1080);
  EXPECT_EQ(first.height, 1920);
  EXPECT_GT(first.distinct_colours, 20) << "the consent scene was drawn";

  // The first run never agreed, so this one, on the same data directory, still has the consent
  // button to press.
  dir.write("首页.script", "press 同意\nframes 30\nshot 首页.png\n");
  RunResult title = run({"--data-dir", "data", "--headless", "--script", "首页.script"}, dir);
  ASSERT_EQ(title.status, 0) << title.err;
  const Picture second = read_picture(dir.path() / "首页.png");
  EXPECT_EQ(second.width, 1080);
  EXPECT_GT(second.distinct_colours, 20);

  dir.write("坏.script", "shot 没有这个目录/图.png\n");
  RunResult bad = run({"--data-dir", "data", "--headless", "--script", "坏.script"}, dir);
  EXPECT_EQ(bad.status, 2) << "a shot that cannot be written fails its step";
  EXPECT_NE(bad.err.find("没有这个目录/图.png"), std::string::npos) << bad.err;

  // Giving both flags ends with 64, distinct from the 2 of a failed script step.
  RunResult both = run({"--screenshot", "a.png", "--script", "首页.script"}, dir);
  EXPECT_EQ(both.status, 64);
}

TEST(AppPictures, WithoutAChineseFontTheGameSaysWhichPackageToInstall) {
  TempDir dir;
  // A font configuration with no fonts at all, then one with only a Latin font.
  dir.write("空.conf", "<?xml version=\"1.0\"?><fontconfig><cachedir>" + (dir.path() / "cache").string() +
                          "</cachedir></fontconfig>");
  RunResult none = run({"--data-dir", "data", "--headless", "--frames", "1"}, dir, (dir.path() / "空.conf").string());
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("fonts-noto-cjk"), std::string::npos) << none.err;

  const char* latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // The skip leaves the test here, but the checks on the empty configuration have already counted.
  if (!std::filesystem::exists(latin)) GTEST_SKIP() << "no DejaVu font to stand in for a Latin-only system";
  // The font is copied to a directory of its own so that the configuration offers no other system
  // font.
  std::filesystem::create_directories(dir.path() / "fonts");
  std::filesystem::copy_file(latin, dir.path() / "fonts" / "DejaVuSans.ttf");
  dir.write("拉丁.conf", "<?xml version=\"1.0\"?><fontconfig><dir>" + (dir.path() / "fonts").string() +
                          "</dir><cachedir>" + (dir.path() / "cache").string() + "</cachedir></fontconfig>");
  // Here a font does exist, so merely finding one must not satisfy the check.
  RunResult latin_only =
      run({"--data-dir", "data", "--headless", "--frames", "1"}, dir, (dir.path() / "拉丁.conf").string());
  EXPECT_EQ(latin_only.status, 1);
  EXPECT_NE(latin_only.err.find("fonts-noto-cjk"), std::string::npos) << latin_only.err;
}

}  // namespace
