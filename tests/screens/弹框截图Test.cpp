// Pictures of the list of lives and of the dialogs, to look at as a player would. With
// XIUXIAN_SHOT_DIR set they are kept there:
//   XIUXIAN_SHOT_DIR=/tmp/shots build/h-x/tests/screens/dialog_tests --gtest_filter='DialogShots*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/单位.h"
#include "data/场景交互单位.h"
#include "data/资源.h"
#include "screens/弹框.h"
#include "弹框夹具.h"

namespace {

class DialogShots : public 弹框夹具 {};

TEST_F(DialogShots, TheListAndTheDialogsAreDrawn) {
  const char* kept = std::getenv("XIUXIAN_SHOT_DIR");
  // Without the variable the pictures land under the test's own data directory and serve only the
  // checks at the end.
  const std::filesystem::path out = kept ? std::filesystem::path(kept) : data.path() / "shots";
  std::filesystem::create_directories(out);
  auto 图 = [&](const std::string& 名) { return "shot " + (out / 名).string() + "\n"; };

  start_game(SimulatedAdMode::Fill, true);
  auto 老 = new_life();
  老->单位->当前寿命 = 25;
  老->灵石(123456);
  new_life();
  auto 此生 = new_life();
  auto 牌 = std::make_shared<场景交互单位>(牌类::敌对单位, 1);
  牌->选择怪物();
  牌->单位 = std::make_shared<单位>();
  // With a strength this large the monster's first answer ends the fight, so a single press on
  // tile 4 brings up the defeat dialog.
  牌->单位->初始化怪物单位(*牌->怪物, 1'000'000'000);
  此生->场景交互单位数组 = base::Array<std::shared_ptr<场景交互单位>>(15);
  此生->场景交互单位数组[4] = 牌;
  此生->可探索 = false;
  save();

  // Cancelling the deletion keeps all three lives, so row #2 is still the one with the monster.
  // The character sheet is closed before the tile behind it is pressed.
  run("press UI/首页/首页/1\nframes 3\n" + 图("转世.png") + "press 存档/#0/删档\nframes 4\n" + 图("删档.png") +
      "press text:取消\npress 存档/#2/按钮\nframes 5\npress 按钮栏/角色\nframes 4\n" + 图("角色.png") +
      "press text:关闭\npress 格4/敌人牌子\nframes 5\n" + 图("战败.png"));
  UI::单例().打开<弹框>(弹框::路径, 1, [](弹框* 框) { 框->初始化弹框("衰老", "寿元已尽，大限将至", "衰老"); });
  run("frames 4\n" + 图("衰老.png"));
  for (const char* 名 : {"转世.png", "删档.png", "角色.png", "战败.png", "衰老.png"}) {
    // Must stop the test here when a picture is missing, since file_size throws on a path that
    // does not exist.
    ASSERT_TRUE(std::filesystem::exists(out / 名)) << 名;
    EXPECT_GT(std::filesystem::file_size(out / 名), 20000u) << 名;
  }
}

}  // namespace
