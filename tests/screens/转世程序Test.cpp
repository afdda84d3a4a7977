// Lives kept across runs of the program itself: the xiuxian binary run several times on one data
// directory, each run a driver script from the consent scene.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/RunBinary.h"
#include "弹框夹具.h"

namespace {

class LivesAcrossRuns : public DialogFixture {
 protected:
  // One run of the program on this test's data directory; its status.
  int 运行(const std::string& 名, const std::string& 步骤) {
    const std::filesystem::path 脚本 = work.path() / (名 + ".script");
    std::ofstream(脚本) << 步骤;
    auto r = testing_support::run_xiuxian({"--headless", "--seed", "5", "--now", "2024-05-01 13:05:09", "--data-dir",
                                           data.path().string(), "--script", 脚本.string()},
                                          work.path());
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
  // Second run: the list shows it; resuming brings back the board and the status bar.
  ASSERT_EQ(运行("resume", "press 同意\npress UI/首页/首页/1\n"
                           "expect-text 存档/#0 2024/05/01\\u3000财富:0灵石\\n年龄0岁1月\\u3000凡人\n"
                           "press 存档/#0/按钮\nexpect-text 寿命文本 0年1月/80年0月\n"
                           "expect-text 境界文本 凡人\nquit\n"),
            0);
  // Third run: deleted through its dialog.
  ASSERT_EQ(运行("delete", "press 同意\npress UI/首页/首页/1\npress 存档/#0/删档\n"
                           "expect-text UI/弹框/弹框/框/标题 删档\npress text:确定\nframes 3\nquit\n"),
            0);
  start_game();
  EXPECT_TRUE(slot_keys().empty());
}

}  // namespace
