// Keyboard play on the home board, through the driver's `key` step (the window's own key path):
// Space and Enter explore or flee, the focus ring moves over what a tap could reach and Enter
// presses it, Escape closes the panel on top and does nothing on the board or the title.
#include <gtest/gtest.h>

#include "engine/ui/Placement.h"
#include "engine/ui/ScrollView.h"
#include "framework/UI.h"
#include "framework/键盘操作.h"
#include "screens/主页.h"
#include "screens/坐骑.h"
#include "screens/弹框.h"
#include "主页夹具.h"

namespace {

class HomeKeys : public 主页夹具 {
 protected:
  engine::SceneObject* 焦点对象() {
    engine::Selectable* f = 键盘操作::单例().焦点();
    return f ? &f->object() : nullptr;
  }
  engine::SceneObject* 框() {
    engine::SceneObject* o = 标签("焦点框");
    return o && o->active_in_hierarchy() ? o : nullptr;
  }
};

TEST_F(HomeKeys, SpaceAndEnterExploreOrFleeWhicheverIsShown) {
  新生();
  打开主页();
  const int64_t 年龄 = wj->单位->当前寿命;
  运行("key space\nframes 3\n");
  EXPECT_EQ(wj->单位->当前寿命, 年龄 + 1);
  运行("key return\nframes 3\n");
  EXPECT_EQ(wj->单位->当前寿命, 年龄 + 2);
  // A release alone does nothing; other keys do nothing here.
  运行("key a\nkey escape\nframes 2\n");
  EXPECT_EQ(wj->单位->当前寿命, 年龄 + 2);

  摆牌({{4, 怪物牌(牌类::敌对单位, 200)}});
  页()->更新场景交互单位(0);
  页()->更新探索按钮();
  帧(3);
  ASSERT_TRUE(页()->获取对象("逃跑").对象()->active_self());
  wj->坐骑字典->at(wj->当前坐骑).Item3 = 0.0f;
  运行("key space\nframes 1\n");
  EXPECT_EQ(wj->单位->当前寿命, 年龄 + 3);
  EXPECT_NE(标签("逃跑结果"), nullptr);
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(HomeKeys, TheRingMovesOverWhatATapReachesAndEnterPressesIt) {
  新生();
  摆牌({{0, 牌(牌类::灵气, 1)}, {1, 牌(牌类::灵气, 1)}, {3, 牌(牌类::药草, 1)}});
  打开主页(true);
  EXPECT_EQ(框(), nullptr);
  运行("key tab\nframes 1\n");
  // Reading order: the top left card first.
  ASSERT_EQ(焦点对象(), 牌对象(0));
  ASSERT_NE(框(), nullptr);
  const engine::Rect 牌框 = engine::screen_rect(*牌对象(0));
  const engine::Rect 环 = engine::screen_rect(*框());
  EXPECT_LT(环.x, 牌框.x);
  EXPECT_GT(环.x + 环.width, 牌框.x + 牌框.width);
  EXPECT_LT(环.y, 牌框.y);
  EXPECT_GT(环.y + 环.height, 牌框.y + 牌框.height);

  运行("key right\nframes 1\n");
  EXPECT_EQ(焦点对象(), 牌对象(1));
  运行("key left\nkey down\nframes 1\n");
  EXPECT_EQ(焦点对象(), 牌对象(3));
  运行("key up\nframes 1\n");
  EXPECT_EQ(焦点对象(), 牌对象(0));
  // Shift+Tab from the first goes round to the last: the status bar's buttons are below.
  engine->keyboard().press(engine::Key::LeftShift);
  运行("key tab\nframes 1\n");
  engine->keyboard().release(engine::Key::LeftShift);
  ASSERT_NE(焦点对象(), nullptr);
  EXPECT_LT(engine::screen_center(*焦点对象()).y, engine::screen_center(*牌对象(3)).y);

  // Enter presses the focused card, as a tap does, and does not explore as well.
  运行("key tab\nframes 1\n");
  ASSERT_EQ(焦点对象(), 牌对象(0));
  const int64_t 年龄 = wj->单位->当前寿命;
  运行("key return\nframes 2\n");
  EXPECT_TRUE(wj->场景交互单位数组[0]->已交互);
  EXPECT_EQ(wj->单位->当前寿命, 年龄 + 1);
  // The card is resolved: the ring goes, and the next arrow starts from the first again.
  EXPECT_EQ(框(), nullptr);
  运行("key down\nframes 1\n");
  EXPECT_EQ(焦点对象(), 牌对象(1));
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(HomeKeys, APointerPressHidesTheRingAndTheNextArrowBringsItBack) {
  新生();
  摆牌({{0, 牌(牌类::灵气, 1)}, {1, 牌(牌类::灵气, 1)}, {3, 牌(牌类::药草, 1)}});
  打开主页(true);
  运行("key tab\nframes 1\n");
  ASSERT_EQ(焦点对象(), 牌对象(0));
  ASSERT_NE(框(), nullptr);
  // A click on the map's name, where nothing takes it: the ring goes.
  const engine::Vec2 空处 = engine::screen_center(*标签("地图名称"));
  auto 点一下 = [&] {
    engine->pointer().press(空处);
    engine->pointer().release(空处);
    帧(1);
  };
  点一下();
  EXPECT_EQ(框(), nullptr);
  EXPECT_FALSE(键盘操作::有焦点());
  // The next arrow brings it back, moving on from where it was.
  运行("key down\nframes 1\n");
  EXPECT_EQ(焦点对象(), 牌对象(3));
  EXPECT_NE(框(), nullptr);

  // Hidden again, Enter explores instead of pressing the card the ring was on.
  点一下();
  const std::shared_ptr<场景交互单位> 那张 = wj->场景交互单位数组[3];
  const int64_t 年龄 = wj->单位->当前寿命;
  运行("key return\nframes 2\n");
  EXPECT_EQ(wj->单位->当前寿命, 年龄 + 1);
  EXPECT_FALSE(那张->已交互);
  EXPECT_EQ(框(), nullptr);

  // A press the ring makes itself leaves it shown: Enter on 探索 explores, the ring stays.
  for (int n = 0; n < 30 && !(焦点对象() && 焦点对象()->name() == "探索"); ++n) 运行("key tab\nframes 1\n");
  ASSERT_NE(焦点对象(), nullptr);
  ASSERT_EQ(焦点对象()->name(), "探索");
  运行("key return\nframes 2\n");
  EXPECT_EQ(wj->单位->当前寿命, 年龄 + 2);
  ASSERT_NE(焦点对象(), nullptr);
  EXPECT_EQ(焦点对象()->name(), "探索");
  EXPECT_NE(框(), nullptr);
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(HomeKeys, EscapeClosesThePanelOnTopAndTheRingStaysOutOfWhatItCovers) {
  新生();
  打开主页(true);
  运行("press 坐骑\nframes 3\n");
  ASSERT_NE(UI::单例().调用<坐骑>(坐骑::路径), nullptr);
  // Under the open panel the board cannot be tapped, so the ring never goes there.
  ASSERT_FALSE(键盘操作::单例().候选().empty());
  for (engine::Selectable* s : 键盘操作::单例().候选())
    for (const engine::SceneObject* o = &s->object(); o; o = o->parent_object())
      EXPECT_NE(o->name(), "UI/主页/主页") << s->object().name();
  运行("key escape\nframes 2\n");
  EXPECT_EQ(UI::单例().调用<坐骑>(坐骑::路径), nullptr);
  // On the board itself there is nothing to close.
  运行("key escape\nframes 2\n");
  EXPECT_NE(页(), nullptr);
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(HomeKeys, EscapeClosesTheCharacterSheetButNeverMakesTheChoiceOfADefeat) {
  新生();
  打开主页(true);
  // The sheet's 关闭 is a button the dialog builds, not one of its template's objects.
  运行("press 角色\nframes 5\n");
  ASSERT_NE(UI::单例().调用<弹框>(弹框::路径), nullptr);
  运行("key escape\nframes 2\n");
  EXPECT_EQ(UI::单例().调用<弹框>(弹框::路径), nullptr);

  页()->战败();
  帧(5);
  ASSERT_NE(UI::单例().调用<弹框>(弹框::路径), nullptr);
  EXPECT_EQ(键盘操作::单例().关闭按钮(), nullptr);
  运行("key escape\nframes 2\n");
  EXPECT_NE(UI::单例().调用<弹框>(弹框::路径), nullptr);
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(HomeKeys, TheWheelScrollsTheListUnderThePointer) {
  新生();
  打开主页(true);
  运行("press 坐骑\nframes 5\n");
  ASSERT_NE(标签("列表"), nullptr);
  auto* 列表 = 标签("列表")->get_component<engine::ScrollView>();
  ASSERT_NE(列表, nullptr);
  const float 起 = 列表->normalized_position().y;
  运行("scroll UI/坐骑/坐骑/框/列表 -3\nframes 1\n");
  const float 下 = 列表->normalized_position().y;
  EXPECT_LT(下, 起);
  运行("scroll 列表 2\nframes 1\n");
  EXPECT_GT(列表->normalized_position().y, 下);
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(HomeKeys, EscapeOnTheTitleDoesNothing) {
  运行("key escape\nframes 2\n");
  EXPECT_FALSE(engine->quit_requested());
  EXPECT_NE(UI::单例().调用<面板>("UI/首页/首页"), nullptr);
  EXPECT_EQ(键盘操作::单例().关闭按钮(), nullptr);
}

}  // namespace
