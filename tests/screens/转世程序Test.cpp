// Lives kept across runs of the program itself: the xiuxian binary run several times on one data
// directory, each run a driver script from the consent scene.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/RunBinary.h"
#include "弹框夹具.h"

namespace {

class LivesAcrossRuns : public 弹框夹具 {
 protected:
  // One run of the program on this test's data directory; its status.
  // `窗口`: in a window (of SDL's dummy video driver), not headless.
  int 运行(const std::string& 名, const std::string& 步骤, bool 窗口 = false,
           const std::filesystem::path& 目录 = {}) {
    const std::filesystem::path 脚本 = work.path() / (名 + ".script");
    std::ofstream(脚本) << 步骤;
    std::vector<std::string> 参数{"--seed", "5", "--now", "2024-05-01 13:05:09", "--data-dir",
                                  (目录.empty() ? data.path() : 目录).string(), "--script", 脚本.string()};
    if (!窗口) 参数.insert(参数.begin(), "--headless");
    auto r = testing_support::run_xiuxian(参数, work.path());
    EXPECT_EQ(r.status, 0) << 名 << ":\n" << r.err;
    return r.status;
  }
  testing_support::TempDir work;
};

TEST_F(LivesAcrossRuns, ALifeBegunInOneRunIsResumedAndDeletedInTheNext) {
  // First run: a life begins, and the program quits.
  ASSERT_EQ(运行("begin", "press 同意\npress UI/首页/首页/0\nframes 3\npress 开始\n"
                          "expect-text 寿命文本 0年1月/80年0月\nquit\n"),
            0);
  // Second run, on the title at once (the consent was given in the first): the list shows it
  // under the name it was given (this seed's); resuming brings back the board and the status bar.
  ASSERT_EQ(运行("resume", "press UI/首页/首页/1\n"
                           "expect-text 存档/#0 戚霜\\u30002024/05/01\\u3000财富:0灵石\\n年龄0岁1月\\u3000凡人\n"
                           "press 存档/#0/按钮\nexpect-text 寿命文本 0年1月/80年0月\n"
                           "expect-text 境界文本 凡人\nquit\n"),
            0);
  // Third run: deleted through its dialog.
  ASSERT_EQ(运行("delete", "press UI/首页/首页/1\npress 存档/#0/删档\n"
                           "expect-text UI/弹框/弹框/框/标题 删档\npress text:确定\nframes 3\nquit\n"),
            0);
  start_game();
  EXPECT_TRUE(slot_keys().empty());
}

TEST_F(LivesAcrossRuns, ClosingTheGameKeepsWhatWasDoneSinceTheLastCard) {
  // Months and fortune come from exploring, which saves nothing by itself; each way the game
  // can be closed keeps them. The step after the close fails if the run went on.
  struct 关法 {
    const char* 名;
    const char* 步骤;
    bool 窗口;
  };
  for (const 关法& 关 : {关法{"window", "platform close", true}, 关法{"terminating", "platform terminating", true},
                         关法{"sigterm", "signal TERM", false}, 关法{"sigint", "signal INT", false}}) {
    SCOPED_TRACE(关.名);
    const std::filesystem::path 目录 = work.path() / 关.名;
    std::filesystem::create_directories(目录);
    ASSERT_EQ(运行(std::string(关.名) + "-play",
                   "press 同意\npress UI/首页/首页/0\nframes 3\npress 开始\nexpect-text 寿命文本 0年1月/80年0月\n"
                   "press 探索\npress 探索\npress 探索\nexpect-text 寿命文本 0年4月/80年0月\n" +
                       std::string(关.步骤) + "\nframes 3\nexpect-text 寿命文本 the run went on\n",
                   关.窗口, 目录),
              0);
    ASSERT_EQ(运行(std::string(关.名) + "-resume",
                   "press UI/首页/首页/1\npress 存档/#0/按钮\nexpect-text 寿命文本 0年4月/80年0月\nquit\n",
                   false, 目录),
              0);
  }
}

}  // namespace
