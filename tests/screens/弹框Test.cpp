#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "ads/AdScript.h"
#include "data/单位.h"
#include "data/场景交互单位.h"
#include "data/存档.h"
#include "data/资源.h"
#include "engine/ui/Placement.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "screens/主页.h"
#include "screens/主页底部属性.h"
#include "screens/弹框.h"
#include "弹框夹具.h"

namespace {

struct 计数 {
  int 次数 = 0;
  void 收到() { ++次数; }
};

class DialogTest : public 弹框夹具 {
 protected:
  // A life whose board holds one hostile monster, strong enough to end the life with its first
  // answer; saved, then resumed from the list, so the home board shows it.
  std::shared_ptr<玩家> 面对强敌() {
    start_game();
    std::shared_ptr<玩家> 此生 = new_life();
    auto 牌 = std::make_shared<场景交互单位>(牌类::敌对单位, 1);
    牌->选择怪物();
    牌->单位 = std::make_shared<单位>();
    牌->单位->初始化怪物单位(*牌->怪物, 1'000'000'000);
    此生->场景交互单位数组 = base::Array<std::shared_ptr<场景交互单位>>(15);
    此生->场景交互单位数组[4] = 牌;
    此生->可探索 = false;
    save();
    run("press UI/首页/首页/1\npress 存档/#0/按钮\nframes 5");
    return 此生;
  }
  void 战败() { run("press 格4/敌人牌子\nframes 5"); }

  std::shared_ptr<计数> 数(const 事件名<>& 名) {
    auto 记 = std::make_shared<计数>();
    事件::单例().添加监听事件(名, 监听器(记, &计数::收到));
    return 记;
  }
  // Opens the dialog as an opener does, and lets its buttons arrive.
  void 打开(const std::string& 标题, const std::string& 内容, const std::string& 类型, int 层 = 1) {
    UI::单例().打开<弹框>(弹框::路径, 层, [=](弹框* 框) { 框->初始化弹框(标题, 内容, 类型); });
    frames(4);
  }
  std::vector<std::string> 打开的面板() const {
    std::vector<std::string> 名;
    for (const auto& [k, v] : UI::单例().面板字典) 名.push_back(k);
    return 名;
  }
  单位& 角色() const { return *资源::单例().玩家->单位; }
};

TEST_F(DialogTest, ALostBattleOpensTheDefeatDialogOverTheBoard) {
  面对强敌();
  战败();
  ASSERT_NE(panel<弹框>(弹框::路径), nullptr);
  EXPECT_EQ(dialog_text("标题"), "战败");
  EXPECT_EQ(dialog_text("内容"), "你失败了");
  EXPECT_EQ(dialog_buttons(), (std::vector<std::string>{"了却此生", "广告复活"}));
  EXPECT_EQ(角色().当前战斗力(), 0);
  // No press reaches the board beneath; the status bar's character sheet does not replace it.
  EXPECT_NE(run_expecting_failure("press 格4/敌人牌子"), "");
  EXPECT_NE(run_expecting_failure("press 逃跑"), "");
  run("press 按钮栏/角色\nframes 4");
  EXPECT_EQ(dialog_text("标题"), "战败");
  EXPECT_EQ(dialog_buttons(), (std::vector<std::string>{"了却此生", "广告复活"}));
}

TEST_F(DialogTest, EndingTheLifeRemovesItsSlotWritesTheFileAndReturnsToTheTitle) {
  auto 此生 = 面对强敌();
  auto 别的 = new_life();  // another life stays
  save();
  资源::单例().玩家 = 此生;
  战败();
  run("press text:了却此生\nframes 3");
  EXPECT_EQ(打开的面板(), (std::vector<std::string>{"UI/首页/首页"}));
  EXPECT_EQ(slot_keys(), (std::vector<std::string>{别的->开档时间.str()}));
  EXPECT_EQ(keys_of(*read_file()), (std::vector<std::string>{别的->开档时间.str()}));
  EXPECT_FALSE(事件::单例().有条目(事件目录::满血复活.名称)) << "the title cleared the event center";
  run("press UI/首页/首页/1\nframes 2");
  EXPECT_EQ(find_all("转世存档").size(), 1u);
}

TEST_F(DialogTest, AFullDiskIsToldOnScreenEveryDialogStillActsAndTheNextSaveCarriesAll) {
  // Writes fail as a full disk fails them, until space returns.
  struct FullDisk : base::FileOps {
    bool full = true;
    int write(int fd, const uint8_t* data, size_t size) override {
      return full ? ENOSPC : FileOps::write(fd, data, size);
    }
  } disk;
  auto 此生 = 面对强敌();
  auto 别的 = new_life();
  save();
  资源::单例().玩家 = 此生;
  存档::单例().设置文件操作(&disk);

  // The revival by advert revives, and its save fails: the banner says so, the dialog closes.
  战败();
  run("seconds 2\npress text:广告复活\nseconds 7");
  EXPECT_EQ(panel<弹框>(弹框::路径), nullptr);
  EXPECT_GT(角色().当前战斗力(), 0);
  EXPECT_EQ(text("存档失败"), "存档失败：" + std::string(std::strerror(ENOSPC)));
  // On the board the banner lies low, clear of the map's name and the counters at the top and
  // of the explore button; on the title it runs across the top.
  auto 相交 = [](engine::Rect a, engine::Rect b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  auto 横幅 = [&] { return engine::screen_rect(*find("存档失败横幅")); };
  ASSERT_NE(find("地图名称"), nullptr);
  for (const char* 名 : {"地图名称", "灵石文本", "寿命文本", "探索", "逃跑"})  // the one shown of the last two
    if (const engine::SceneObject* o = find(名)) {
      EXPECT_FALSE(相交(横幅(), engine::screen_rect(*o))) << 名;
    }

  // Ending the life ends it and goes to the title; the banner stays over the title.
  战败();
  run("press text:了却此生\nframes 3");
  EXPECT_EQ(打开的面板(), (std::vector<std::string>{"UI/首页/首页"}));
  EXPECT_EQ(slot_keys(), (std::vector<std::string>{别的->开档时间.str()}));
  EXPECT_EQ(keys_of(*read_file()).size(), 2u) << "the file is the last one that was written";
  EXPECT_NE(find("存档失败"), nullptr);
  EXPECT_EQ(横幅().y + 横幅().height, engine::kCanvasRect.height);

  // A life begun now is played, but the list does not call it saved.
  auto 新 = new_life();
  run("press UI/首页/首页/1\nframes 2");
  std::vector<engine::SceneObject*> 行 = find_all("转世存档");
  ASSERT_EQ(行.size(), 2u);
  // The new life takes the place of the one that ended, at the top.
  EXPECT_NE(text_of(*行[0]).find("（未保存）"), std::string::npos) << text_of(*行[0]);
  EXPECT_EQ(text_of(*行[1]).find("未保存"), std::string::npos) << text_of(*行[1]);

  // Space returns: the next save carries everything and the banner goes.
  disk.full = false;
  save();
  EXPECT_EQ(find("存档失败"), nullptr);
  EXPECT_EQ(keys_of(*read_file()), (std::vector<std::string>{新->开档时间.str(), 别的->开档时间.str()}));
  存档::单例().设置文件操作(nullptr);
}

TEST_F(DialogTest, AWatchedAdvertRevivesWithFullPowerAndTheMonsterStays) {
  面对强敌();
  战败();
  auto 战力 = 数(事件目录::更新战力);
  run("seconds 2\npress text:广告复活\nseconds 7");  // the first advert loads first
  EXPECT_EQ(panel<弹框>(弹框::路径), nullptr);
  const int64_t 满 = 角色().满状态战斗力();
  EXPECT_GT(满, 0);
  EXPECT_EQ(角色().当前战斗力(), 满);
  EXPECT_EQ(战力->次数, 1);
  EXPECT_EQ(text("战斗力文本"), "战斗力" + std::to_string(满) + "/" + std::to_string(满));
  // The monster still blocks the board, and the save holds the revived life.
  EXPECT_NE(find("敌人牌子"), nullptr);
  EXPECT_FALSE(资源::单例().玩家->可探索);
  auto 文件 = read_file();
  EXPECT_EQ(文件->存档字典->at(slot_keys()[0])->单位->当前战斗力(), 满);

  // The dialog is gone, and so are its listeners: a later reward of that code changes nothing.
  角色().当前战斗力(1);
  run("seconds 2");  // the next advert loads
  messages.clear();
  AdScript::单例().播放广告(5);
  run("seconds 7");
  EXPECT_NE(std::find(messages.begin(), messages.end(), "5"), messages.end()) << "the advert paid out";
  EXPECT_EQ(角色().当前战斗力(), 1);
  EXPECT_EQ(战力->次数, 1);
  // And the fight goes on: the monster can be struck again.
  战败();
  EXPECT_EQ(dialog_text("标题"), "战败");
}

TEST_F(DialogTest, AnAdvertThatIsNotWatchedLeavesTheDialogAsItWas) {
  面对强敌();
  战败();
  run("seconds 2\npress text:广告复活\nseconds 1\npress 模拟广告/关闭\nseconds 2");
  ASSERT_NE(panel<弹框>(弹框::路径), nullptr);
  EXPECT_EQ(dialog_buttons(), (std::vector<std::string>{"了却此生", "广告复活"}));
  EXPECT_EQ(角色().当前战斗力(), 0);
}

TEST_F(DialogTest, TheCharacterSheetIsFilledInPlaceAndARevivalActsOnce) {
  面对强敌();
  run("press 按钮栏/角色\nframes 4");
  const 单位& 人 = 角色();
  EXPECT_EQ(dialog_text("标题"), "角色");
  EXPECT_EQ(dialog_text("内容"), "战斗力：" + std::to_string(人.当前战斗力()) + "/" + std::to_string(人.满状态战斗力()) +
                                     "\n\n\n\n"
                                     "体质：100\u3000\u3000\u3000\u3000阵法：100\n"
                                     "天赋：100\u3000\u3000\u3000\u3000炼丹：100\n"
                                     "魅力：100\u3000\u3000\u3000\u3000种植：100\n"
                                     "运气：100\u3000\u3000\u3000\u3000采矿：100\n"
                                     "智慧：100\u3000\u3000\u3000\u3000炼器：100\n\n\n" +
                                     人.修为->名称.str() + "\n天地灵气：" + std::to_string(人.天地灵气()) + "/" +
                                     std::to_string(人.升级所需灵气()));
  EXPECT_EQ(dialog_buttons(), (std::vector<std::string>{"关闭"}));
  run("press text:关闭\nframes 2");
  EXPECT_EQ(panel<弹框>(弹框::路径), nullptr);

  // The sheet again over the open sheet fills it in place; then lost, and the sheet pressed
  // over the defeat leaves the defeat as it was: one dialog, one listener.
  run("press 按钮栏/角色\nframes 4");
  弹框* 框 = panel<弹框>(弹框::路径);
  run("press 按钮栏/角色\nframes 4");
  EXPECT_EQ(panel<弹框>(弹框::路径), 框) << "the open dialog was filled again";
  run("press text:关闭\nframes 2");
  战败();
  框 = panel<弹框>(弹框::路径);
  run("press 按钮栏/角色\nframes 4");
  EXPECT_EQ(panel<弹框>(弹框::路径), 框);
  EXPECT_EQ(dialog_text("标题"), "战败");
  EXPECT_EQ(dialog_buttons(), (std::vector<std::string>{"了却此生", "广告复活"}));
  auto 战力 = 数(事件目录::更新战力);
  事件::单例().触发事件(事件目录::满血复活);
  EXPECT_EQ(战力->次数, 1);
  EXPECT_EQ(角色().当前战斗力(), 角色().满状态战斗力());
  frames(1);
  EXPECT_EQ(panel<弹框>(弹框::路径), nullptr);
}

TEST_F(DialogTest, EveryWayOfClosingDropsTheRevivalListeners) {
  struct Case {
    std::string 类型, 按钮;
  };
  for (const Case& c : {Case{"角色", "关闭"}, Case{"删档", "取消"}, Case{"飞升", "留在凡间"}, Case{"删档", "确定"}}) {
    SCOPED_TRACE(c.类型 + " " + c.按钮);
    start_game();
    new_life();
    打开(c.类型, "", c.类型);
    弹框* 框 = panel<弹框>(弹框::路径);
    ASSERT_NE(框, nullptr);
    EXPECT_TRUE(框->已订阅());
    run("press text:" + c.按钮 + "\nframes 2");
    EXPECT_EQ(panel<弹框>(弹框::路径), nullptr);
    角色().当前战斗力(1);
    const int64_t 上限 = 角色().寿命上限;
    事件::单例().触发事件(事件目录::满血复活);
    事件::单例().触发事件(事件目录::延寿复活);
    EXPECT_EQ(角色().当前战斗力(), 1);
    EXPECT_EQ(角色().寿命上限, 上限);
  }
}

TEST_F(DialogTest, OldAgeEndsTheLifeOrBuysAHundredYears) {
  面对强敌();
  const std::string 键 = slot_keys()[0];
  打开("衰老", "寿元已尽", "衰老");
  EXPECT_EQ(dialog_buttons(), (std::vector<std::string>{"结束一生", "广告延寿"}));
  弹框* 框 = panel<弹框>(弹框::路径);
  engine::SceneObject* 区 = 框->获取对象("按钮").对象();
  ASSERT_EQ(区->child_count(), 2u);
  EXPECT_EQ(text_of(*engine->world().get(区->children()[0])->find_child("文本")), "");
  EXPECT_EQ(text_of(*engine->world().get(区->children()[1])->find_child("文本")), "寿命+100年");

  const int64_t 上限 = 角色().寿命上限;
  auto 寿命 = 数(事件目录::更新寿命);
  run("seconds 2\npress text:广告延寿\nseconds 7");  // the first advert loads first
  EXPECT_EQ(角色().寿命上限, 上限 + 1200);
  EXPECT_EQ(寿命->次数, 1);
  EXPECT_EQ(panel<弹框>(弹框::路径), nullptr);
  EXPECT_EQ(read_file()->存档字典->at(键)->单位->寿命上限, 上限 + 1200);

  打开("衰老", "寿元已尽", "衰老");
  run("press text:结束一生\nframes 3");
  EXPECT_EQ(打开的面板(), (std::vector<std::string>{"UI/首页/首页"}));
  EXPECT_TRUE(keys_of(*read_file()).empty());
}

TEST_F(DialogTest, AscensionEndsTheLifeForOnePermanentPoint) {
  engine::Preferences* 偏好 = nullptr;
  for (int 已有 : {-1, 3}) {
    SCOPED_TRACE(已有);
    start_game();
    偏好 = &engine->preferences();
    if (已有 >= 0) 偏好->set_int(弹框::永久通用点键, 已有);
    new_life();
    打开("飞升", "渡劫成功", "飞升");
    EXPECT_EQ(dialog_buttons(), (std::vector<std::string>{"飞升", "留在凡间"}));
    run("press text:留在凡间\nframes 2");
    EXPECT_EQ(slot_keys().size(), 1u) << "staying keeps the life";
    EXPECT_EQ(偏好->get_int(弹框::永久通用点键, -100), 已有 < 0 ? -100 : 已有);
    打开("飞升", "渡劫成功", "飞升");
    run("press text:飞升\nframes 3");
    EXPECT_EQ(偏好->get_int(弹框::永久通用点键, -100), 已有 < 0 ? 1 : 已有 + 1);
    EXPECT_TRUE(keys_of(*read_file()).empty());
    EXPECT_EQ(打开的面板(), (std::vector<std::string>{"UI/首页/首页"}));
  }
}

TEST_F(DialogTest, AnUnknownTypeShowsItsTextsAndNoButton) {
  start_game();
  打开("天机", "不可泄露", "天机");
  EXPECT_EQ(dialog_text("标题"), "天机");
  EXPECT_EQ(dialog_text("内容"), "不可泄露");
  EXPECT_TRUE(dialog_buttons().empty());
  EXPECT_TRUE(panel<弹框>(弹框::路径)->已订阅());
}

TEST_F(DialogTest, ButtonsOfAnEarlierFillingNeverLand) {
  start_game();
  new_life();
  // Filled twice before any button arrives, then again after the buttons are there.
  UI::单例().打开<弹框>(弹框::路径, 1, [](弹框* 框) {
    框->初始化弹框("战败", "你失败了", "战败");
    框->初始化弹框("角色", "", "角色");
  });
  frames(4);
  EXPECT_EQ(dialog_buttons(), (std::vector<std::string>{"关闭"}));
  弹框* 框 = panel<弹框>(弹框::路径);
  框->初始化弹框("飞升", "", "飞升");
  框->初始化弹框("删档", "", "删档");
  frames(4);
  EXPECT_EQ(dialog_buttons(), (std::vector<std::string>{"取消", "确定"}));
  EXPECT_EQ(find_all("弹框按钮").size(), 2u) << "no stray button anywhere";

  // A dialog closed before its buttons arrive leaves none behind.
  框->初始化弹框("战败", "", "战败");
  UI::单例().关闭(弹框::路径);
  frames(4);
  EXPECT_TRUE(find_all("弹框按钮").empty());
}

}  // namespace
