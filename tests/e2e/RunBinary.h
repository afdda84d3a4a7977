// Runs the xiuxian binary of this build with the given arguments, in a directory of the test's
// own, and returns its exit status with what it printed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/RunProcess.h"

namespace testing_support {

using RunResult = ProcessRun;

// Runs `binary` (an executable's path) with `arguments` in `directory`.
inline RunResult run_binary(std::string binary, const std::vector<std::string>& arguments,
                            const std::filesystem::path& directory) {
  return run_process(binary, arguments, directory, "stdout.txt", "stderr.txt");
}

inline RunResult run_xiuxian(const std::vector<std::string>& arguments, const std::filesystem::path& directory) {
  return run_binary(std::string(XIUXIAN_BINARY_DIR) + "/xiuxian", arguments, directory);
}

}  // namespace testing_support
