/*
 * Finds the directory the game reads its assets from and checks that it holds the essential files.
 * An explicit root is checked alone; otherwise the first candidate that exists decides the result.
 * Both ways go through missing_from, whose text becomes the start of the error.
 */
#include "app/AssetRoot.h"

#include <system_error>

namespace app {

std::vector<std::filesystem::path> asset_root_candidates(const std::filesystem::path& executable_directory) {
  return {executable_directory / ".." / "share" / "xiuxian", executable_directory / "assets"};
}

const std::vector<std::string>& essential_assets() {
  static const std::vector<std::string> files = {
      "画布.ui",      "场景/协议.ui", "场景/首页.ui", "UI/首页/首页.ui", "xml/地图.xml", "xml/怪物.xml",
      "xml/修为.xml", "xml/道具.xml", "xml/坐骑.xml", "config/ads.ini",  "config/加群.ini",
  };
  return files;
}

namespace {

// Empty when `root` holds every essential file; otherwise what is missing there.
std::string missing_from(const std::filesystem::path& root) {
  // With an error_code these calls return false on a failed lookup instead of throwing, so a path
  // that cannot be examined counts as missing.
  std::error_code error;
  if (!std::filesystem::is_directory(root, error)) return "no asset directory at " + root.string();
  std::string missing;
  for (const std::string& file : essential_assets()) {
    if (std::filesystem::is_regular_file(root / file, error)) continue;
    missing += missing.empty() ? "" : ", ";
    missing += file;
  }
  if (missing.empty()) return {};
  return "the asset directory " + root.string() + " lacks " + missing;
}

}  // namespace

base::Result<std::filesystem::path> find_asset_root(const std::filesystem::path& executable_directory,
                                                    const std::optional<std::string>& explicit_root) {
  if (explicit_root) {
    const std::string problem = missing_from(*explicit_root);
    if (!problem.empty()) return base::fail(problem + " (given with --assets)");
    return std::filesystem::path(*explicit_root);
  }
  std::string looked;
  for (const std::filesystem::path& candidate : asset_root_candidates(executable_directory)) {
    // Works on the text alone: /opt/bin/../share/xiuxian becomes /opt/share/xiuxian, which also
    // reads better in the errors.
    const std::filesystem::path root = candidate.lexically_normal();
    std::error_code error;
    // Only a path that does not exist moves the search on. A plain file of that name does exist,
    // so it ends in the "no asset directory" error.
    if (!std::filesystem::exists(root, error)) {
      looked += (looked.empty() ? "" : ", ") + root.string();
      continue;
    }
    // The first root that is there is the game's: a partial one is an error, not a reason to
    // fall back to another copy of different age.
    const std::string problem = missing_from(root);
    if (!problem.empty()) return base::fail(problem + "; reinstall the game or name the assets with --assets");
    return root;
  }
  return base::fail("the game's assets were not found (looked in " + looked + "); name them with --assets");
}

}  // namespace app
