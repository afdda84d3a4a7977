// SIGTERM and SIGINT end a run cleanly: the run stops after the frame under way, the last save
// is written whole before the process ends, and the status is 0. A signal that comes in the
// middle of a write (the bot saves after nearly every tap) never leaves a cut file.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/DurableFile.h"
#include "data/存档格式.h"
#include "tests/e2e/RunBinary.h"
#include "tests/runtime/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

pid_t start_xiuxian(const std::vector<std::string>& arguments, const fs::path& directory) {
  std::string binary = std::string(XIUXIAN_BINARY_DIR) + "/xiuxian";
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(120);
    int out = open((directory / "output.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> argv{binary.data()};
    std::vector<std::string> copy = arguments;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(121);
  }
  return pid;
}

// The exit status, or -1 when the process has not ended within `limit` (it is killed then).
int wait_for(pid_t pid, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(5ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

TEST(QuitSignal, SigtermWhileTheBotSavesEndsCleanlyWithAWholeSave) {
  for (int delay_ms : {0, 7, 23, 61}) {
    SCOPED_TRACE("SIGTERM " + std::to_string(delay_ms) + " ms after the first save");
    testing_support::TempDir dir;
    const fs::path data = dir.path() / "data";
    pid_t pid = start_xiuxian({"--headless", "--data-dir", data.string(), "--seed", "5", "--autoplay", "1000000"},
                              dir.path());
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (!fs::exists(data / "cd.txt") && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(2ms);
    ASSERT_TRUE(fs::exists(data / "cd.txt"));
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    kill(pid, SIGTERM);
    EXPECT_EQ(wait_for(pid, 20s), 0) << testing_support::slurp(dir.path() / "output.txt");
    base::Result<std::string> bytes = base::read_file((data / "cd.txt").string());
    ASSERT_TRUE(bytes) << bytes.error();
    auto save = 解码存档(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    ASSERT_TRUE(save) << save.error();
    EXPECT_FALSE(save.value()->存档字典->empty());
    释放存档(save.value());
    EXPECT_NE(testing_support::slurp(data / "xiuxian.log").find("SIGTERM: quitting"), std::string::npos);
  }
}

TEST(QuitSignal, SigintEndsAPlainHeadlessRun) {
  testing_support::TempDir dir;
  const fs::path data = dir.path() / "data";
  pid_t pid = start_xiuxian({"--headless", "--data-dir", data.string()}, dir.path());
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (testing_support::slurp(data / "xiuxian.log").find("version") == std::string::npos &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(5ms);
  std::this_thread::sleep_for(200ms);
  kill(pid, SIGINT);
  EXPECT_EQ(wait_for(pid, 20s), 0) << testing_support::slurp(dir.path() / "output.txt");
  EXPECT_NE(testing_support::slurp(data / "xiuxian.log").find("SIGINT: quitting"), std::string::npos);
}

}  // namespace
