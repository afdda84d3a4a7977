// How a life ends, through the board and the status bar: a defeat is kept in the save when its
// dialog opens and comes back on resuming; old age opens when a month brings the age to the
// lifespan; the last realm asks for the ascension once; the character sheet never replaces a
// dialog that waits for its choice. And going to the background keeps what was done.
#include <gtest/gtest.h>

#include "data/单位.h"
#include "data/场景交互单位.h"
#include "data/修为.h"
#include "data/资源.h"
#include "screens/弹框.h"
#include "弹框夹具.h"

namespace {

class LifeEndTest : public 弹框夹具 {
 protected:
  // A life made by the rules, changed by `改`, saved, and resumed from the list.
  template <class F>
  std::shared_ptr<玩家> 续上(F 改, SimulatedAdMode 广告 = SimulatedAdMode::Fill) {
    start_game(广告);
    std::shared_ptr<玩家> 此生 = new_life();
    改(*此生);
    save();
    resume();
    return 此生;
  }
  void resume() { run("press UI/首页/首页/1\npress 存档/#0/按钮\nframes 5"); }
  // A later run of the program on the same data directory, resuming the first life.
  void 重开() {
    start_game();
    resume();
  }
  单位& 角色() const { return *资源::单例().玩家->单位; }
  std::vector<std::string> 按钮(const char* 标题) const {
    return dialog_text("标题") == 标题 ? dialog_buttons() : std::vector<std::string>{};
  }
};

// One hostile monster on the board that ends the life with its first answer.
void 强敌在前(玩家& 此生) {
  auto 牌 = std::make_shared<场景交互单位>(7, 1);
  牌->选择怪物();
  牌->单位 = std::make_shared<单位>();
  牌->单位->初始化怪物单位(*牌->怪物, 1'000'000'000);
  此生.场景交互单位数组 = base::Array<std::shared_ptr<场景交互单位>>(15);
  此生.场景交互单位数组[4] = 牌;
  此生.可探索 = false;
}

TEST_F(LifeEndTest, ADefeatIsSavedWhenItsDialogOpensAndAResumeOpensItAgain) {
  续上(强敌在前);
  run("press 格4/敌人牌子\nframes 5");
  ASSERT_EQ(dialog_text("标题"), "战败");
  // The program ends at the dialog, with nothing else saved.
  重开();
  EXPECT_EQ(角色().当前战斗力(), 0);
  EXPECT_EQ(按钮("战败"), (std::vector<std::string>{"了却此生", "广告复活"}));
  EXPECT_NE(find("敌人牌子"), nullptr) << "the monster is still on the board";
  run("press 按钮栏/角色\nframes 4");
  EXPECT_EQ(按钮("战败"), (std::vector<std::string>{"了却此生", "广告复活"}));
  run("press text:了却此生\nframes 3");
  EXPECT_TRUE(keys_of(*read_file()).empty());
}

TEST_F(LifeEndTest, AnAdvertThatIsNotReadySaysSoBesideTheButtons) {
  续上(强敌在前, SimulatedAdMode::NoFill);
  run("press 格4/敌人牌子\nframes 5\nseconds 2\npress text:广告复活\nframes 2");
  run("expect-text 操作提示/文本 广告尚未准备好，请稍后再试");
  EXPECT_EQ(按钮("战败"), (std::vector<std::string>{"了却此生", "广告复活"}));
}

TEST_F(LifeEndTest, OldAgeOpensWhenAMonthBringsTheAgeToTheLifespan) {
  续上([](玩家& 此生) { 此生.单位->当前寿命 = 此生.单位->寿命上限 - 2; });
  run("press 探索\nframes 4");
  EXPECT_EQ(panel<弹框>(弹框::路径), nullptr) << "a month before the end";
  run("press 探索\nframes 4");
  EXPECT_EQ(按钮("衰老"), (std::vector<std::string>{"结束一生", "广告延寿"}));
  run("press 按钮栏/角色\nframes 4");
  EXPECT_EQ(按钮("衰老"), (std::vector<std::string>{"结束一生", "广告延寿"}));

  // Quitting does not escape it: the age is in the save.
  重开();
  EXPECT_EQ(按钮("衰老"), (std::vector<std::string>{"结束一生", "广告延寿"}));
  const int64_t 上限 = 角色().寿命上限;
  run("seconds 2\npress text:广告延寿\nseconds 7");  // the first advert loads first
  EXPECT_EQ(角色().寿命上限, 上限 + 1200);
  EXPECT_EQ(panel<弹框>(弹框::路径), nullptr);
  run("press 探索\nframes 4");
  EXPECT_EQ(panel<弹框>(弹框::路径), nullptr) << "a hundred more years";
}

TEST_F(LifeEndTest, AFailedFleeThatLosesTheFightShowsTheDefeatNotOldAge) {
  续上([](玩家& 此生) {
    强敌在前(此生);
    此生.单位->当前寿命 = 此生.单位->寿命上限 - 1;
  });
  // The flee's month reaches the lifespan, and when it fails the monster's answer ends the
  // fight too: the defeat is what waits (the seed makes the first flee fail).
  run("press 逃跑\nframes 4");
  ASSERT_EQ(角色().当前战斗力(), 0);
  EXPECT_EQ(按钮("战败"), (std::vector<std::string>{"了却此生", "广告复活"}));
}

TEST_F(LifeEndTest, TheLastRealmAsksForTheAscensionOnce) {
  续上([](玩家& 此生) { 此生.单位->修为 = 资源::单例().修为字典.at(89); });
  EXPECT_EQ(panel<弹框>(弹框::路径), nullptr);
  角色().天地灵气(角色().升级所需灵气());
  frames(4);
  ASSERT_EQ(角色().修为->索引, 90);
  run("expect-text 操作提示/文本 突破至" + 角色().修为->名称.str());
  EXPECT_EQ(按钮("飞升"), (std::vector<std::string>{"飞升", "留在凡间"}));
  run("press 按钮栏/角色\nframes 4");
  EXPECT_EQ(按钮("飞升"), (std::vector<std::string>{"飞升", "留在凡间"}));
  run("press text:留在凡间\nframes 2");
  EXPECT_EQ(panel<弹框>(弹框::路径), nullptr);
  角色().天地灵气(角色().天地灵气() + 1'000'000);
  frames(4);
  EXPECT_EQ(panel<弹框>(弹框::路径), nullptr) << "asked once";
  save();
  重开();
  EXPECT_EQ(panel<弹框>(弹框::路径), nullptr) << "a life resumed in the last realm is not asked again";
}

TEST_F(LifeEndTest, GoingToTheBackgroundWritesTheLifeAtOnce) {
  续上([](玩家&) {});
  const std::string 键 = slot_keys()[0];
  run("press 探索\npress 探索\nframes 2");
  EXPECT_EQ(read_file()->存档字典->at(键)->单位->当前寿命, 1) << "exploring saves nothing by itself";
  engine->platform_event(engine::PlatformEvent::WillEnterBackground);
  EXPECT_EQ(read_file()->存档字典->at(键)->单位->当前寿命, 3);
  EXPECT_FALSE(engine->quit_requested());
}

}  // namespace
