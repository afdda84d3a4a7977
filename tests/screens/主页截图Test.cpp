// Runs the committed screenshot scripts of the home board: in process, a dealt board and a
// board laid out so that one picture holds every kind of label in flight; through the binary,
// a life from the consent scene through character creation to its board. With
// XIUXIAN_SHOT_DIR set, the pictures are kept there to look at:
//   XIUXIAN_SHOT_DIR=/tmp/shots build/h-x/tests/screens/home_tests --gtest_filter='HomeShots*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "screens/主页.h"
#include "tests/e2e/RunBinary.h"
#include "主页夹具.h"

namespace {

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class HomeShots : public 主页夹具 {
 protected:
  HomeShots() : 主页夹具(true) {}
  void 拍(const char* 脚本, const std::filesystem::path& 目录) {
    std::string 步骤 = slurp(std::filesystem::path(XIUXIAN_HOME_SCRIPTS) / 脚本);
    ASSERT_FALSE(步骤.empty()) << 脚本;
    std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(目录);
    运行(步骤);
    std::filesystem::current_path(here);
  }
};

TEST_F(HomeShots, TheScriptsDrawADealtBoardAndLabelsInFlight) {
  const char* kept = std::getenv("XIUXIAN_SHOT_DIR");
  std::filesystem::path out = kept ? std::filesystem::path(kept) : data.path() / "shots";
  std::filesystem::create_directories(out);

  新生();
  打开主页(true);
  拍("主页截图_牌面.script", out);

  // Every kind on one board: neutral monsters lock the column above them, the herb crits.
  wj->单位->属性->set("种植", 400);
  wj->灵石(2680);
  摆牌({{0, 牌(牌类::药草, 3)}, {1, 牌(牌类::矿石, 2)}, {2, 牌(牌类::灵气, 5)}, {3, 牌(牌类::功法, 2)},
        {4, 怪物牌(牌类::中立单位, 60)}, {5, 牌(牌类::秘境, 4)}, {6, 牌(牌类::商人, 2)}, {7, 牌(牌类::药草, 7)},
        {8, 牌(牌类::灵气, 1)}, {9, 牌(牌类::矿石, 9)}, {10, 怪物牌(牌类::中立单位, 1)}, {11, 牌(牌类::灵气, 3)},
        {12, 牌(牌类::药草, 1)}, {13, 牌(牌类::功法, 1)}, {14, 牌(牌类::矿石, 4)}});
  wj->单位->鸿运进度(wj->单位->鸿运上限() - 1);
  页()->更新灵石();
  页()->更新场景交互单位(0);
  帧(3);
  拍("主页截图_飞行.script", out);

  for (const char* name : {"主页_牌面.png", "主页_飞行.png"}) {
    ASSERT_TRUE(std::filesystem::exists(out / name)) << name;
    EXPECT_GT(std::filesystem::file_size(out / name), 20000u) << name;
  }
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(HomeShots, TheBinaryPlaysFromTheConsentSceneToADealtBoard) {
  const char* kept = std::getenv("XIUXIAN_SHOT_DIR");
  std::filesystem::path out = kept ? std::filesystem::path(kept) : data.path() / "binary";
  std::filesystem::create_directories(out);
  const std::string 脚本 = (std::filesystem::path(XIUXIAN_HOME_SCRIPTS) / "主页截图_开局.script").string();
  testing_support::RunResult r = testing_support::run_xiuxian(
      {"--headless", "--seed", "3", "--strict", "--data-dir", (data.path() / "life").string(), "--script", 脚本}, out);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* name : {"主页_开局.png", "主页_开局_探索.png"}) {
    ASSERT_TRUE(std::filesystem::exists(out / name)) << name;
    EXPECT_GT(std::filesystem::file_size(out / name), 20000u) << name;
  }
}

}  // namespace
