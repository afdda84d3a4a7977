#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/DurableFile.h"
#include "data/单位.h"
#include "data/场景交互单位.h"
#include "data/存档.h"
#include "data/资源.h"
#include "framework/框架挂钩.h"
#include "screens/弹框.h"
#include "screens/转世.h"
#include "弹框夹具.h"

namespace {

class LivesListTest : public 弹框夹具 {
 protected:
  // The rows of the open list, top to bottom.
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    转世* 列表 = panel<转世>(转世::路径);
    if (!列表) return out;
    for (engine::ObjectRef r : 列表->获取对象("存档").对象()->children()) {
      engine::SceneObject* 行 = engine->world().get(r);
      if (行 && !行->destroy_pending()) out.push_back(text_of(*行));
    }
    return out;
  }
};

TEST_F(LivesListTest, RowsShowEachLifeInSlotOrderWithItsAgeInYearsAndMonths) {
  start_game();
  auto 一 = new_life();     // one month old, as every new life
  auto 二 = new_life();
  二->单位->当前寿命 = 25;
  二->灵石(1234);
  auto 三 = new_life();
  三->单位->当前寿命 = 24;
  save();
  run("press UI/首页/首页/1\nframes 2");
  EXPECT_EQ(rows(), (std::vector<std::string>{
                        "2024/05/01\u3000财富:0灵石\n年龄0岁1月\u3000" + 一->单位->修为->名称.str(),
                        "2024/05/01\u3000财富:1234灵石\n年龄2岁1月\u3000" + 二->单位->修为->名称.str(),
                        "2024/05/01\u3000财富:0灵石\n年龄2岁0月\u3000" + 三->单位->修为->名称.str(),
                    }));
  // The back button closes the list; the title is under it.
  run("press UI/首页/转世/返回\nframes 2");
  EXPECT_EQ(panel<转世>(转世::路径), nullptr);
  run("press UI/首页/首页/1\nframes 2");
  EXPECT_EQ(rows().size(), 3u);
}

TEST_F(LivesListTest, WithNoLifeTheListIsEmptyAndSaysSo) {
  start_game();
  run("press UI/首页/首页/1\nframes 2");
  ASSERT_NE(panel<转世>(转世::路径), nullptr);
  EXPECT_TRUE(rows().empty());
  run("expect-text UI/首页/转世/框/暂无存档 暂无存档");
}

TEST_F(LivesListTest, DeletingAsksFirstAndTheLastLifeLeavesAFileWithNoSlots) {
  start_game();
  auto 一 = new_life();
  一->单位->当前寿命 = 30;
  一->灵石(50);
  save();
  run("press UI/首页/首页/1\npress 存档/#0/删档\nframes 2");
  弹框* 框 = panel<弹框>(弹框::路径);
  ASSERT_NE(框, nullptr);
  EXPECT_EQ(dialog_text("标题"), "删档");
  EXPECT_EQ(dialog_text("内容"), "开档时间:2024/05/01\n财富:50灵石\n年龄2岁6月\u3000" + 一->单位->修为->名称.str() +
                              "\n确定要删除当前存档吗?");
  EXPECT_EQ(dialog_buttons(), (std::vector<std::string>{"取消", "确定"}));
  EXPECT_EQ(panel<转世>(转世::路径)->待删存档(), 一->开档时间.str());
  EXPECT_EQ(find("暂无存档"), nullptr) << "a list with a life";

  // "取消" only closes the dialog.
  run("press text:取消\nframes 2");
  EXPECT_EQ(panel<弹框>(弹框::路径), nullptr);
  EXPECT_EQ(rows().size(), 1u);
  EXPECT_EQ(keys_of(*read_file()).size(), 1u);

  run("press 存档/#0/删档\npress text:确定\nframes 2");
  EXPECT_EQ(panel<弹框>(弹框::路径), nullptr);
  ASSERT_NE(panel<转世>(转世::路径), nullptr) << "the list stays open";
  EXPECT_TRUE(rows().empty());
  EXPECT_TRUE(slot_keys().empty());
  EXPECT_TRUE(keys_of(*read_file()).empty()) << "the file was written without the slot";
  EXPECT_NE(find("暂无存档"), nullptr) << "the last life deleted";
}

TEST_F(LivesListTest, TheDialogCoversTheListWhileItIsOpen) {
  start_game();
  new_life();
  new_life();
  run("press UI/首页/首页/1\npress 存档/#0/删档\nframes 2");
  // The rows under the dialog cannot be reached.
  EXPECT_NE(run_expecting_failure("press 存档/#1/删档"), "");
}

TEST_F(LivesListTest, ANewLifeTakesTheDeletedSlotsPlace) {
  start_game();
  auto 一 = new_life();
  auto 二 = new_life();
  auto 三 = new_life();
  run("press UI/首页/首页/1\npress 存档/#1/删档\npress text:确定\nframes 2");
  EXPECT_EQ(slot_keys(), (std::vector<std::string>{一->开档时间.str(), 三->开档时间.str()}));
  // A new life through the creation screen's "开始"; then back to the title, as the settings
  // screen's save-and-return does.
  run("press UI/首页/转世/返回\npress UI/首页/首页/0\nframes 3\npress 开始\nframes 5");
  const std::shared_ptr<玩家> 四 = 资源::单例().玩家;
  ASSERT_NE(四, nullptr);
  ASSERT_NE(四, 三);
  UI::单例().关闭所有();
  run("frames 2\npress UI/首页/首页/1\nframes 2");
  const std::vector<std::string> 顺序{一->开档时间.str(), 四->开档时间.str(), 三->开档时间.str()};
  EXPECT_EQ(slot_keys(), 顺序);
  EXPECT_EQ(keys_of(*read_file()), 顺序);
  ASSERT_EQ(rows().size(), 3u);
  EXPECT_EQ(rows()[1], 转世::存档文本(*四));
}

// The save file's bytes: the whole graph of every life.
std::string 文件内容(const std::filesystem::path& 目录) {
  auto 读 = base::read_file((目录 / "cd.txt").string());
  return 读 ? 读.value() : std::string();
}

TEST_F(LivesListTest, ALifeResumedAfterARestartIsExactlyAsItWasSaved) {
  start_game();
  new_life();
  // A life begun on the creation screen, then resumed from the list.
  run("press UI/首页/首页/0\nframes 3\npress 开始\nframes 5");
  const std::shared_ptr<玩家> 此生 = 资源::单例().玩家;
  UI::单例().关闭所有();
  run("frames 2\npress UI/首页/首页/1\npress 存档/#1/按钮\nframes 5");
  ASSERT_EQ(资源::单例().玩家, 此生);
  // Play a little: explore twice, then gather a herb, ore or qi card (the tap writes the save).
  run("press 探索\nframes 3\npress 探索\nframes 5");
  int 格 = -1;
  for (int k = 0; k < 15 && 格 < 0; ++k) {
    const auto& 牌 = 此生->场景交互单位数组[k];
    if (牌 && 牌->类型 <= 牌类::灵气 && 牌->可交互 && !牌->已交互) 格 = k;
  }
  ASSERT_GE(格, 0) << "the seed deals a gatherable card";
  run("press 格" + std::to_string(格) + "/普通牌子\nseconds 2");
  const std::string 存下 = 文件内容(data.path());
  const int64_t 灵石 = 此生->灵石(), 寿命 = 此生->单位->当前寿命;
  const size_t 背包 = static_cast<size_t>(此生->背包->size());
  EXPECT_EQ(寿命, 4) << "born at one month, two explores and one gathering";
  const std::string 灵石文本 = text("灵石文本"), 寿命文本 = text("寿命文本");

  // The program ends and starts again on the same data directory.
  start_game();
  run("press UI/首页/首页/1\nframes 2");
  const std::string 名字 = 此生->单位->名称.str();
  ASSERT_FALSE(名字.empty()) << "begun on the creation screen";
  EXPECT_EQ(rows()[1], 名字 + "\u3000" + "2024/05/01\u3000财富:" + std::to_string(灵石) + "灵石\n年龄0岁4月\u3000凡人");
  run("press 存档/#1/按钮\nframes 5");
  const auto& 回来 = 资源::单例().玩家;
  ASSERT_NE(回来, nullptr);
  EXPECT_EQ(回来->灵石(), 灵石);
  EXPECT_EQ(回来->单位->当前寿命, 寿命);
  EXPECT_EQ(static_cast<size_t>(回来->背包->size()), 背包);
  EXPECT_EQ(text("灵石文本"), 灵石文本);
  EXPECT_EQ(text("寿命文本"), 寿命文本);
  EXPECT_EQ(panel<转世>(转世::路径), nullptr) << "resuming closes the list";
  // Every record of every life is as it was: written again, the file is the same to the byte.
  存档::单例().存储数据存档();
  EXPECT_EQ(文件内容(data.path()), 存下);
}

TEST_F(LivesListTest, ALifeSavedFacingAMonsterResumesFacingIt) {
  start_game();
  auto 此生 = new_life();
  auto 牌 = std::make_shared<场景交互单位>(牌类::敌对单位, 1);
  牌->选择怪物();
  牌->单位 = std::make_shared<单位>();
  牌->单位->初始化怪物单位(*牌->怪物, 500);
  此生->场景交互单位数组 = base::Array<std::shared_ptr<场景交互单位>>(15);
  此生->场景交互单位数组[4] = 牌;
  此生->可探索 = false;
  save();

  start_game();
  run("press UI/首页/首页/1\npress 存档/#0/按钮\nframes 5");
  EXPECT_EQ(find_all("敌人牌子").size(), 1u);
  EXPECT_EQ(find_all("普通牌子").size(), 0u);
  EXPECT_NE(find("逃跑"), nullptr);
  EXPECT_EQ(find("探索"), nullptr);
  EXPECT_FALSE(资源::单例().玩家->可探索);
  EXPECT_EQ(资源::单例().玩家->场景交互单位数组[4]->单位->当前战斗力(), 500);
  // The map button follows the blocked board.
  EXPECT_NE(run_expecting_failure("press 按钮栏/地图"), "");
}

TEST_F(LivesListTest, TheDamagedSaveNoteIsChineseOnlyAndGoesOnceALifeIsBegun) {
  {
    std::ofstream 坏(data.path() / "cd.txt", std::ios::binary);
    坏 << "not a save";
  }
  start_game();
  const std::string 提示 = text("提示");
  EXPECT_EQ(提示.rfind("存档损坏，已另存为 cd.txt.damaged-", 0), 0u) << 提示;
  for (const char* 原因之词 : {"（", "(", "byte"})
    EXPECT_EQ(提示.find(原因之词), std::string::npos) << "the reason is for the log: " << 提示;
  // A life begun, then saved and back to the title from the settings: the note has gone.
  run("press UI/首页/首页/0\nframes 3\npress 开始\nframes 3\npress 按钮栏/设置\nframes 3\npress 框/2\nframes 3");
  EXPECT_EQ(text("提示"), "");
}

TEST_F(LivesListTest, TheTitleStillTellsOfADamagedSaveAndOfABlockedStore) {
  {
    std::ofstream 坏(data.path() / "cd.txt", std::ios::binary);
    坏 << "not a save";
  }
  start_game();
  EXPECT_EQ(text("提示").rfind("存档损坏，已另存为 ", 0), 0u) << text("提示");
  run("press UI/首页/首页/1\nframes 2");
  ASSERT_NE(panel<转世>(转世::路径), nullptr);
  EXPECT_TRUE(rows().empty());
  run("press UI/首页/转世/返回\nframes 2");

  // While the store says no life may be played, "1" only tells why.
  框架挂钩::单例().开局阻碍 = [] { return std::string("数据加载失败"); };
  run("press UI/首页/首页/1\nframes 2");
  EXPECT_EQ(panel<转世>(转世::路径), nullptr);
  EXPECT_EQ(text("提示").rfind("数据加载失败", 0), 0u) << text("提示");
}

}  // namespace
