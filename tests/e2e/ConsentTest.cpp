// The consent through the binary: asked on a data directory's first start, kept once agreed so
// that later starts open on the title, and asked again after a refusal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/e2e/RunBinary.h"
#include "tests/runtime/TempDir.h"

namespace {

class Consent : public ::testing::Test {
 protected:
  // Runs the game headless on the data directory with `steps` as its script; the exit status.
  int run(std::string_view name, std::string_view steps) {
    const std::filesystem::path script = dir.path() / (std::string(name) + ".script");
    std::ofstream(script) << steps;
    auto r = testing_support::run_xiuxian(
        {"--headless", "--seed", "3", "--data-dir", data.string(), "--script", script.string()}, dir.path());
    EXPECT_EQ(r.status, 0) << name << ":\n" << r.err;
    return r.status;
  }
  std::string tree(std::string_view file) { return testing_support::slurp(dir.path() / file); }

  testing_support::TempDir dir;
  std::filesystem::path data = dir.path() / "data";
};

TEST_F(Consent, AgreedOnceTheNextStartOpensOnTheTitle) {
  ASSERT_EQ(run("first", "expect-text 同意/文本 同意\npress 同意\nexpect-text UI/首页/首页/0/文本 开始修仙\nquit\n"), 0);
  EXPECT_NE(testing_support::slurp(data / "prefs.ini").find("同意协议 = int:1\n"), std::string::npos);
  ASSERT_EQ(run("second", "tree start.json\nexpect-text UI/首页/首页/0/文本 开始修仙\ntree title.json\nquit\n"), 0);
  // Not even for a frame: the first scene is the title's.
  EXPECT_EQ(tree("start.json").find("\"拒绝\""), std::string::npos) << tree("start.json").substr(0, 2000);
  EXPECT_EQ(tree("title.json").find("\"拒绝\""), std::string::npos);
}

TEST_F(Consent, RefusingQuitsAndIsAskedAgain) {
  ASSERT_EQ(run("refuse", "press 拒绝\nframes 5\nexpect-text 同意/文本 the run went on\n"), 0);
  ASSERT_EQ(run("again", "expect-text 同意/文本 同意\npress 同意\nexpect-text UI/首页/首页/0/文本 开始修仙\nquit\n"), 0);
}

}  // namespace
