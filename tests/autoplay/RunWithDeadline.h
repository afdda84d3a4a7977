// Runs one of this build's executables with a wall-time deadline, in a directory of the test's
// own: its exit status and what it printed, or `timed_out` when it had to be killed.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/RunProcess.h"

namespace testing_support {

using DeadlineRun = ProcessRun;

inline DeadlineRun run_with_deadline(const std::string& executable, const std::vector<std::string>& arguments,
                                     const std::filesystem::path& directory, std::chrono::seconds deadline) {
  return run_process(std::string(XIUXIAN_BINARY_DIR) + "/" + executable, arguments, directory, executable + ".out",
                     executable + ".err", deadline);
}

}  // namespace testing_support
