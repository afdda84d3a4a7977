// Where the game's assets are when `--assets` does not say: beside the executable, so that the
// same binary works from the build tree and from wherever it was installed. An installed game
// keeps them in `<prefix>/share/xiuxian` next to `<prefix>/bin/xiuxian`; a build tree has an
// `assets` link next to the binary that points at the repository's assets.
//
//   base::Result<std::filesystem::path> root = app::find_asset_root(exe_dir, options.assets);
//
// A root is only taken when it holds the files the game cannot start without; the error names
// what is missing and every place that was looked at.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/Result.h"

namespace app {

// The places looked at for an executable in `executable_directory`, in order.
std::vector<std::filesystem::path> asset_root_candidates(const std::filesystem::path& executable_directory);

// The files, relative to the root, that every start reads.
const std::vector<std::string>& essential_assets();

// `explicit_root` (from --assets) is checked alone; otherwise the first candidate that exists.
base::Result<std::filesystem::path> find_asset_root(const std::filesystem::path& executable_directory,
                                                    const std::optional<std::string>& explicit_root);

}  // namespace app
