/*
 * Checks the command line at two levels: the option parser called directly, and the built binary
 * run in a temporary directory and judged by its exit status, output and files. Some of the binary
 * tests first prepare a script, a preference file or a held lock, and read files back after the
 * run. Fixed --now and --seed values make the log line exact where one is compared.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "base/DirectoryLock.h"

#include <string>
#include <vector>

#include "app/Options.h"
#include "tests/e2e/RunBinary.h"
#include "tests/runtime/TempDir.h"

namespace {

using testing_support::run_xiuxian;
using testing_support::TempDir;

TEST(CommandLine, FlagsAndTheirValues) {
  // Both ways to give a value are mixed here: as the next argument and after an equals sign. 29
  // February is accepted since 2024 is a leap year; the 30th is refused below.
  auto parsed = app::parse_options({"--headless", "--seed", "7", "--frames=120", "--now", "2024-02-29 23:59:30",
                                    "--data-dir", "/tmp/d", "--assets=a", "--script", "s.txt", "--strict", "--demo",
                                    "--renderer=software"});
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  const app::Options& o = parsed.value();
  EXPECT_TRUE(o.headless && o.strict && o.demo);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.frames, 120u);
  EXPECT_EQ(o.now, (base::CivilTime{2024, 2, 29, 23, 59, 30, 0}));
  EXPECT_EQ(o.data_directory, "/tmp/d");
  EXPECT_EQ(o.assets, "a");
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.renderer, "software");

  struct Bad {
    std::vector<std::string> arguments;
    std::string message;
  };
  // Messages are compared by their start, so the parser may add detail after it. A value left out
  // and an empty value are told apart: "--seed" alone needs a value, "--script=" a non-empty one.
  const std::vector<Bad> bad = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"--seed"}, "--seed needs a value"},
      {{"--renderer", "opengl"}, "--renderer needs software or accelerated, found \"opengl\""},
      {{"--seed", "-1"}, "--seed needs a whole number, found \"-1\""},
      {{"--frames", "10x"}, "--frames needs a whole number"},
      {{"--now", "2024-02-30 00:00:00"}, "--now needs a local time"},
      {{"--now", "2024-02-29"}, "--now needs a local time"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--script="}, "--script needs a non-empty value"},
      {{"frames"}, "unknown option \"frames\""},
  };
  for (const Bad& b : bad) {
    auto r = app::parse_options(b.arguments);
    ASSERT_FALSE(r.ok()) << b.arguments[0];
    EXPECT_TRUE(r.error().starts_with(b.message)) << r.error();
  }
}

TEST(CommandLine, TheBinaryAnswersHelpVersionAndBadFlags) {
  TempDir dir;
  auto version = run_xiuxian({"--version"}, dir.path());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "xiuxian 0.1.0\n");

  auto help = run_xiuxian({"--help"}, dir.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: xiuxian")) << help.out;

  auto bad = run_xiuxian({"--headless", "--frobnicate"}, dir.path());
  EXPECT_EQ(bad.status, app::kExitUsage);
  // Errors are read from stderr, help and version from stdout. A bad flag prints the usage text as
  // well as the reason.
  EXPECT_NE(bad.err.find("unknown option \"--frobnicate\""), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("usage: xiuxian"), std::string::npos);

  auto missing = run_xiuxian({"--headless", "--script", "nowhere.script"}, dir.path());
  EXPECT_EQ(missing.status, app::kExitUsage);
  EXPECT_NE(missing.err.find("cannot read the script nowhere.script"), std::string::npos) << missing.err;
}

TEST(CommandLine, AHeadlessRunStopsAfterItsFramesAndLeavesItsLog) {
  TempDir dir;
  auto run = run_xiuxian({"--headless", "--demo", "--frames", "5", "--seed", "11", "--now", "2024-05-01 08:00:00",
                          "--data-dir", (dir.path() / "data").string()},
                         dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  std::string log = testing_support::slurp(dir.path() / "data" / "xiuxian.log");
  // --now fixes the time stamp to the millisecond and --seed the number at the end, so the whole
  // first line can be compared.
  EXPECT_TRUE(log.starts_with("2024-05-01 08:00:00.000 [info] version 0.1.0, random seed 11\n")) << log;
}

TEST(CommandLine, ASecondCopyOnTheSameDataDirectoryIsRefusedAndTouchesNothing) {
  TempDir dir;
  const std::filesystem::path data = dir.path() / "data";
  std::filesystem::create_directories(data);
  {
    // The first copy of the game holds this lock for its whole run.
    base::Result<base::DirectoryLock> first = base::DirectoryLock::acquire(data.string());
    ASSERT_TRUE(first) << first.error();
    // first lives until the closing brace, so this process holds the lock during the second run.
    auto second = run_xiuxian({"--headless", "--frames", "5", "--data-dir", data.string()}, dir.path());
    EXPECT_EQ(second.status, app::kExitStartFailed);
    EXPECT_NE(second.err.find("游戏已在运行"), std::string::npos) << second.err;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(data)) names.push_back(entry.path().filename());
    // Only the lock file may be there: no log and no preferences from the refused run.
    EXPECT_EQ(names, std::vector<std::string>{".lock"}) << "the second copy wrote in the first one's directory";
  }
  // The lock went with first, so the same directory now works. That shows the refusal came from
  // the lock and not from the directory.
  auto alone = run_xiuxian({"--headless", "--frames", "5", "--data-dir", data.string()}, dir.path());
  EXPECT_EQ(alone.status, 0) << alone.err;
  EXPECT_TRUE(std::filesystem::exists(data / "xiuxian.log"));
}

TEST(CommandLine, AnUnwritableDataDirectoryOpensTheTitleWithTheReasonAndRefusesPlay) {
  TempDir dir;
  // A file where the data directory should be: it can be neither made nor written, even by root.
  { std::ofstream(dir.path() / "data") << "not a directory"; }
  { std::ofstream(dir.path() / "t.script") << "press 同意\nexpect-text UI/首页/首页/0/文本 开始修仙\nframes 2\n"
                                              "press UI/首页/首页/0\nframes 5\ntree after.json\nquit\n"; }
  // The streams above are temporaries, closed before this run starts. The script's bare name and
  // after.json both resolve in dir.path().
  auto run = run_xiuxian({"--headless", "--script", "t.script", "--data-dir", (dir.path() / "data").string()},
                         dir.path());
  // The game must still open and end normally, since the reason is shown on the title screen.
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string tree = testing_support::slurp(dir.path() / "after.json");
  EXPECT_NE(tree.find("数据目录无法写入"), std::string::npos) << tree.substr(0, 2000);
  EXPECT_EQ(tree.find("开局"), std::string::npos) << "a life was begun that could never be saved";
  EXPECT_EQ(testing_support::slurp(dir.path() / "data"), "not a directory");
}

TEST(CommandLine, APreferenceFileWithABadLineKeepsTheRestAndTheTitleSaysItWasRepaired) {
  TempDir dir;
  const std::filesystem::path data = dir.path() / "data";
  std::filesystem::create_directories(data);
  { std::ofstream(data / "prefs.ini") << "永久通用点 = int:7\n音乐 = float:loud\n"; }
  { std::ofstream(dir.path() / "t.script") << "press 同意\nexpect-text UI/首页/首页/0/文本 开始修仙\nframes 2\n"
                                              "tree title.json\nquit\n"; }
  auto run = run_xiuxian({"--headless", "--script", "t.script", "--data-dir", data.string()}, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string tree = testing_support::slurp(dir.path() / "title.json");
  EXPECT_NE(tree.find("设置文件有误，已修复（bad lines dropped (line 2: "), std::string::npos) << tree.substr(0, 3000);
  EXPECT_NE(testing_support::slurp(data / "prefs.ini").find("永久通用点 = int:7"), std::string::npos);
}

}  // namespace
