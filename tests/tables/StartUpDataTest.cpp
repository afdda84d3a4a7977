// The data store inside the game's start-up: the tables load when the title opens, and a broken
// table is logged, the start-up goes on, and the title is told that no life may begin.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/存档.h"
#include "data/安装数据服务.h"
#include "data/资源.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/UI.h"
#include "framework/修仙游戏.h"
#include "framework/框架挂钩.h"
#include "framework/首页.h"
#include "tests/framework/GameFixture.h"

namespace {

class StartUpDataTest : public GameFixture {
 protected:
  // The game's assets in the temporary root, so that a test can break one of them.
  void 复制全部资产() {
    std::filesystem::copy(XIUXIAN_ASSETS, assets.path(), std::filesystem::copy_options::recursive);
  }

  首页* 开始到首页() {
    修仙游戏 游戏;
    游戏.安装([](engine::Engine& e) { 安装数据服务(e); });
    游戏.start(*engine);
    找("同意")->get_component<engine::Button>()->click();
    for (int i = 0; i < 10; ++i) {
      帧();
      if (首页* t = UI::单例().调用<首页>("UI/首页/首页"); t && t->started()) return t;
    }
    return nullptr;
  }

  std::string 提示() {
    engine::SceneObject* line = 找("提示");
    return line ? line->get_component<engine::Text>()->text() : "no line";
  }
};

TEST_F(StartUpDataTest, TheGamesTablesLoadWhenTheTitleOpens) {
  启动(XIUXIAN_ASSETS);
  ASSERT_NE(开始到首页(), nullptr);
  EXPECT_TRUE(资源::单例().可以开始()) << 资源::单例().加载错误();
  EXPECT_EQ(资源::单例().修为字典.size(), 91);
  EXPECT_EQ(框架挂钩::单例().开局阻碍(), "");
  EXPECT_EQ(框架挂钩::单例().启动提示(), "");
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(提示(), "");
  找("0")->get_component<engine::Button>()->click();
  帧(5);
  EXPECT_NE(UI::单例().调用<面板>("UI/首页/开局"), nullptr);
}

TEST_F(StartUpDataTest, ABrokenTableIsLoggedAndTheTitleIsToldNoLifeMayBegin) {
  复制全部资产();
  std::filesystem::path realms = assets.path() / "xml/修为.xml";
  std::string text;
  {
    std::ifstream in(realms);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  text.replace(text.find("<修为 索引=\"5\""), 0, "<!-- 旧 -->\n  ");
  std::ofstream(realms, std::ios::trunc) << text;
  启动();
  ASSERT_NE(开始到首页(), nullptr);  // the start-up went on: the title is up
  const std::string message = "xml/修为 row 6: a comment <!-- 旧 --> where a realm row belongs";
  EXPECT_EQ(资源::单例().加载错误(), message);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "资源.初始化: " + message);
  EXPECT_EQ(框架挂钩::单例().开局阻碍(), "数据加载失败，无法开始：" + message);
  EXPECT_EQ(资源::单例().道具字典.size(), 0);  // nothing after the broken table

  // The title says why, and neither a new life nor the list of lives opens.
  EXPECT_EQ(提示(), "数据加载失败，无法开始：" + message);
  for (const char* button : {"0", "1"}) {
    找(button)->get_component<engine::Button>()->click();
    帧(5);
  }
  EXPECT_EQ(UI::单例().调用<面板>("UI/首页/开局"), nullptr);
  EXPECT_EQ(UI::单例().调用<面板>("UI/首页/转世"), nullptr);
  EXPECT_EQ(资源::单例().玩家, nullptr);
}

TEST_F(StartUpDataTest, ADamagedSaveIsMovedAsideAndTheTitleIsToldSo) {
  启动(XIUXIAN_ASSETS);
  std::ofstream(data.path() / "cd.txt") << "damaged";
  ASSERT_NE(开始到首页(), nullptr);
  EXPECT_TRUE(资源::单例().可以开始());
  EXPECT_TRUE(资源::单例().玩家存档->存档字典->empty());
  EXPECT_TRUE(框架挂钩::单例().启动提示().starts_with("存档损坏，已另存为 cd.txt.damaged-")) << 框架挂钩::单例().启动提示();
  EXPECT_FALSE(std::filesystem::exists(data.path() / "cd.txt"));
  EXPECT_EQ(提示(), 框架挂钩::单例().启动提示());
}

}  // namespace
