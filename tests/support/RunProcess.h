// Runs an executable in a child process, in a directory of the test's own, with its output and
// errors written to two files there; waits for it, or kills it when a deadline passes. The
// process tests (the command line, the scripted runs, the soaks) all start their programs here.
//
//   ProcessRun r = run_process(binary, {"--headless"}, dir, "stdout.txt", "stderr.txt");
//   EXPECT_EQ(r.status, 0) << r.err;
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

struct ProcessRun {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  bool timed_out = false;
  double seconds = 0;
  std::string out;
  std::string err;
};

inline std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `binary` (a path) with `arguments` in `directory`; its standard output and error go to
// the files `out_name` and `err_name` there, and come back in the result. Without a deadline
// it waits as long as the program runs.
inline ProcessRun run_process(const std::string& binary, const std::vector<std::string>& arguments,
                              const std::filesystem::path& directory, const std::string& out_name,
                              const std::string& err_name,
                              std::optional<std::chrono::seconds> deadline = std::nullopt) {
  const std::filesystem::path out_file = directory / out_name, err_file = directory / err_name;
  const auto started = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(120);
    int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<std::string> copy = arguments;
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(121);
  }
  ProcessRun r;
  int wstatus = 0;
  if (!deadline) {
    waitpid(pid, &wstatus, 0);
  } else {
    for (;;) {
      if (waitpid(pid, &wstatus, WNOHANG) == pid) break;
      if (std::chrono::steady_clock::now() - started > *deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &wstatus, 0);
        r.timed_out = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  r.out = slurp(out_file);
  r.err = slurp(err_file);
  return r;
}

}  // namespace testing_support
