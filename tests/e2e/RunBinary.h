// Runs the xiuxian binary of this build with the given arguments, in a directory of the test's
// own, and returns its exit status with what it printed.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `binary` (an executable's path) with `arguments` in `directory`.
inline RunResult run_binary(std::string binary, const std::vector<std::string>& arguments,
                            const std::filesystem::path& directory) {
  std::filesystem::path out_file = directory / "stdout.txt", err_file = directory / "stderr.txt";
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(120);
    int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv{binary.data()};
    std::vector<std::string> copy = arguments;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(121);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  RunResult r;
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  r.out = slurp(out_file);
  r.err = slurp(err_file);
  return r;
}

inline RunResult run_xiuxian(const std::vector<std::string>& arguments, const std::filesystem::path& directory) {
  return run_binary(std::string(XIUXIAN_BINARY_DIR) + "/xiuxian", arguments, directory);
}

}  // namespace testing_support
