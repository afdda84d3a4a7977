// Where the game keeps its files when `--data-dir` does not say: SDL's per-user preference
// directory (on Linux `$XDG_DATA_HOME/<organisation>/<application>/`, usually under
// ~/.local/share), which SDL creates. It needs no video or audio device, so headless runs use
// it too.
//
//   base::Result<std::filesystem::path> dir = engine::default_data_directory("xiuxian", "xiuxian");
//
// The directory of the running executable, so that an installed game finds its assets beside it
// wherever it was installed to.
#pragma once

#include <filesystem>

#include "base/Result.h"

namespace engine {

base::Result<std::filesystem::path> default_data_directory(const char* organisation, const char* application);

base::Result<std::filesystem::path> executable_directory();

}  // namespace engine
