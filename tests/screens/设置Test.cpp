// The settings and gifts screen through its real buttons, sliders and gift-code box: the
// switches and volumes as stored preferences, the daily gift on the game's clock, the newbie
// gift, the two adverts, gift codes (exact, once each, whatever is typed), missing gift
// dictionaries, closing, and saving back to the title.
#include <cmath>

#include "base/Format.h"
#include "data/单位.h"
#include "data/存档数据.h"
#include "data/资源.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Placement.h"
#include "engine/ui/PointerInput.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "framework/键盘操作.h"
#include "设置夹具.h"

namespace {

engine::Preferences& prefs(engine::Engine& e) { return e.preferences(); }

// The audio service stores an absent switch as on when it starts, so a fresh install's screen
// shows the music and sound that are heard, at the default volume.
TEST_F(设置夹具, AFreshInstallShowsWhatIsHeardAndEachSwitchTurnsBackAfterTwoTaps) {
  begin_life_and_open();
  struct Channel {
    const char* name;
    const char* switch_key;
    const char* volume_key;
  };
  for (const Channel& c : {Channel{"音乐", "音乐开关", "音乐音量"}, Channel{"音效", "音效开关", "音效音量"}}) {
    SCOPED_TRACE(c.name);
    const std::string n = c.name;
    EXPECT_EQ(prefs(*engine).get_int(c.switch_key, -1), 1);
    EXPECT_EQ(text(n + "文本"), n + "：开");
    EXPECT_EQ(slider(n + "音量条"), 5.0f);
    EXPECT_EQ(text(n + "音量"), "5");

    run("press " + n);
    EXPECT_EQ(prefs(*engine).get_int(c.switch_key, -1), 0);
    EXPECT_EQ(text(n + "文本"), n + "：关");
    EXPECT_EQ(slider(n + "音量条"), 0.0f);

    // Switching on again is heard at the volume it had, which is stored.
    run("press " + n);
    EXPECT_EQ(prefs(*engine).get_int(c.switch_key, -1), 1) << "two taps return the switch to where it was";
    EXPECT_EQ(text(n + "文本"), n + "：开");
    EXPECT_EQ(slider(n + "音量条"), 5.0f);
    EXPECT_EQ(text(n + "音量"), "5");
    EXPECT_EQ(prefs(*engine).get_float(c.volume_key, -1), 5.0f);
  }
  EXPECT_EQ(text("音乐文本"), "音乐：开");
}

TEST_F(设置夹具, APositiveSliderSwitchesOnAndStoresZeroChangesNothingAndTheFileKeepsIt) {
  begin_life_and_open();
  drag_slider("音乐音量条", 0.7f);
  EXPECT_EQ(prefs(*engine).get_int("音乐开关", -1), 1);
  EXPECT_EQ(prefs(*engine).get_float("音乐音量", -1), 7.0f);
  EXPECT_EQ(text("音乐文本"), "音乐：开");
  EXPECT_EQ(text("音乐音量"), "7");
  EXPECT_EQ(prefs(*engine).get_int("音效开关", -1), 1) << "the other channel is untouched";

  // Dragging to zero neither switches off nor stores 0.
  drag_slider("音乐音量条", 0.0f);
  EXPECT_EQ(slider("音乐音量条"), 0.0f);
  EXPECT_EQ(prefs(*engine).get_int("音乐开关", -1), 1);
  EXPECT_EQ(prefs(*engine).get_float("音乐音量", -1), 7.0f);

  drag_slider("音效音量条", 1.0f);
  EXPECT_EQ(prefs(*engine).get_float("音效音量", -1), 10.0f);

  // A later run, and another life: the preferences are the player's, not the life's. A volume
  // kept outside the slider's range comes back as the end it is brought to, and is stored so.
  prefs(*engine).set_float("音效音量", 50.0f);
  frames(1);
  start_game();
  begin_life_and_open();
  EXPECT_EQ(text("音乐文本"), "音乐：开");
  EXPECT_EQ(slider("音乐音量条"), 7.0f);
  EXPECT_EQ(text("音效文本"), "音效：开");
  EXPECT_EQ(text("音效音量"), "10");
  EXPECT_EQ(prefs(*engine).get_float("音效音量", -1), 10.0f);
}

TEST_F(设置夹具, TheDailyGiftClaimedAt184751CountsDownToMidnightAndComesBackThen) {
  begin_life_and_open();
  EXPECT_EQ(text("倒计时"), "00:00:00");
  const int64_t 灵石 = wj->灵石();
  set_clock("2024-05-01 18:47:51");
  run("press 0\nframes 1");
  EXPECT_EQ(wj->灵石(), 灵石 + 1000) << "the home board credits the gift at once";
  ASSERT_TRUE(wj->礼包领取时间);
  EXPECT_TRUE(wj->礼包领取时间->contains("2024/05/01"));
  EXPECT_EQ(wj->礼包领取时间->at("2024/05/01"), 1);
  EXPECT_EQ(text("倒计时"), "05:12:09");
  EXPECT_FALSE(pressable("0")) << "claimed: the button is disabled";
  run("seconds 1");
  EXPECT_EQ(text("倒计时"), "05:12:08");

  // Closing and opening again the same day: still claimed, the countdown goes on.
  run("press 3\nframes 2");
  open_settings();
  EXPECT_FALSE(pressable("0"));
  EXPECT_EQ(text("倒计时"), "05:12:08") << "opened a few frames after the second that passed";

  // Midnight with the screen open: every old date goes and the gift is there again.
  wj->礼包领取时间->add("2024/04/30", 1);
  set_clock("2024-05-01 23:59:58");
  run("frames 1");
  EXPECT_EQ(text("倒计时"), "00:00:02");
  run("seconds 2\nframes 1");
  EXPECT_EQ(text("倒计时"), "00:00:00");
  EXPECT_TRUE(wj->礼包领取时间->empty());
  EXPECT_TRUE(pressable("0"));
  run("press 0\nframes 1");
  EXPECT_TRUE(wj->礼包领取时间->contains("2024/05/02"));
  EXPECT_EQ(wj->灵石(), 灵石 + 2000);
}

TEST_F(设置夹具, ANewDayNeedsNoOpenScreenAndEveryLifeHasItsOwnGifts) {
  begin_life_and_open();
  run("press 0\nframes 1\npress 3\nframes 2");
  EXPECT_FALSE(wj->礼包领取时间->empty());
  // The next morning, with the screen closed over midnight: the date alone makes it claimable.
  set_clock("2024-05-02 08:00:00");
  open_settings();
  EXPECT_TRUE(pressable("0"));
  EXPECT_EQ(text("倒计时"), "00:00:00");
  run("press 0\nframes 1\npress 1\nseconds 0.3");
  EXPECT_EQ(wj->礼包领取时间->size(), 2) << "old dates stay until a midnight passes with the screen open";

  // Another life the same day has both gifts of its own, and takes nothing from the first.
  const std::shared_ptr<玩家> 前世 = wj;
  run("press 2\nexpect-text UI/首页/首页/1/文本 转世轮回\nframes 2");
  begin_life_and_open();
  ASSERT_NE(wj, 前世);
  EXPECT_TRUE(pressable("0"));
  EXPECT_TRUE(pressable("1"));
  run("press 0\nframes 1");
  EXPECT_EQ(wj->礼包领取时间->size(), 1);
  EXPECT_EQ(前世->礼包领取时间->size(), 2);
  EXPECT_FALSE(前世->新手礼包);
  EXPECT_TRUE(wj->新手礼包);
}

TEST_F(设置夹具, TheNewbieGiftGivesTwoStacksOnceAndItsButtonStaysHidden) {
  begin_life_and_open();
  ASSERT_TRUE(wj->新手礼包);
  const int64_t 紫云芝 = held(204), 玄铁 = held(214);
  run("press 1\nseconds 0.3");
  EXPECT_FALSE(wj->新手礼包);
  EXPECT_EQ(held(204), 紫云芝 + 50);
  EXPECT_EQ(held(214), 玄铁 + 50);
  EXPECT_EQ(seen->飞行, (std::vector<std::string>{"财富:紫云芝×50", "财富:玄铁×50"}));
  EXPECT_FALSE(pressable("1"));
  run("press 3\nframes 2");
  open_settings();
  EXPECT_FALSE(pressable("1")) << "hidden for good, also after reopening";
  EXPECT_EQ(held(204), 紫云芝 + 50);
}


TEST_F(设置夹具, ClosingInTheMiddleOfTheNewbieGiftStillGivesBothStacks) {
  begin_life_and_open();
  const int64_t 玄铁 = held(214);
  run("press 1\npress 3\nframes 2");
  EXPECT_FALSE(settings());
  EXPECT_EQ(held(214), 玄铁 + 50) << "the second stack is not lost with the panel";
  EXPECT_FALSE(wj->新手礼包);
}

TEST_F(设置夹具, GiftCodesAreComparedExactlyAndGiveTheirRewardsOnce) {
  begin_life_and_open();
  const auto& 名 = [](int32_t k) { return 资源::单例().道具索引字典.at(k)->名称.str(); };
  // What a grant adds to: a technique's experience (it arrives at -1 + 1 = 0), else the pieces.
  auto gained = [this](int32_t k) -> int64_t {
    const bool 功法 = 资源::单例().道具索引字典.at(k)->种类 == 0;
    const auto* r = wj->背包->find(k);
    if (!r) return 功法 ? -1 : 0;
    return 功法 ? (*r)->经验() : (*r)->数量;
  };
  struct Case {
    const char* code;
    std::vector<std::pair<int32_t, int64_t>> items;  // item, pieces added
    std::string message;
  };
  const std::vector<Case> cases = {
      {"kwpt351", {{328, 1}}, 名(328) + "领取成功"},
      {"kwpt352", {{208, 10}}, 名(208) + "×10领取成功"},
      {"kwpt353", {{218, 10}}, 名(218) + "×10领取成功"},
      {"kwpt354", {{318, 1}}, 名(318) + "领取成功"},
      {"kwpt355", {{304, 100}}, 名(304) + "×100领取成功"},
      {"kwpt356", {{190, 1}}, 名(190) + "领取成功"},
      {"kwpt357", {{90, 1}, {92, 1}, {93, 1}}, 名(90) + "," + 名(92) + "," + 名(93) + "领取成功"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::vector<int64_t> before;
    for (const auto& [k, n] : c.items) before.push_back(gained(k));
    run(std::string("type 礼包码输入框 ") + c.code + "\npress 兑换\nframes 1");
    EXPECT_EQ(code_box(), c.message);
    EXPECT_EQ(wj->礼包领取状态->at(c.code), 1);
    for (size_t i = 0; i < c.items.size(); ++i) EXPECT_EQ(gained(c.items[i].first), before[i] + c.items[i].second);
    run(std::string("type 礼包码输入框 ") + c.code + "\npress 兑换\nframes 1");
    EXPECT_EQ(code_box(), "请勿重复领取该礼包");
  }

  // kwpt358: every base attribute +10.
  const auto 属性 = *wj->单位->属性;
  run("type 礼包码输入框 kwpt358\npress 兑换\nframes 1");
  EXPECT_EQ(code_box(), "全属性天赋+10领取成功");
  for (const char* a : {"体质", "天赋", "魅力", "运气", "智慧", "阵法", "炼丹", "种植", "采矿", "炼器"})
    EXPECT_EQ(wj->单位->属性->at(a), 属性.at(a) + 10) << a;
  EXPECT_EQ(wj->单位->属性->at("性别"), 属性.at("性别"));
  run("type 礼包码输入框 kwpt358\npress 兑换\nframes 1");
  EXPECT_EQ(code_box(), "请勿重复领取该礼包");
  EXPECT_EQ(wj->单位->属性->at("体质"), 属性.at("体质") + 10);
}

TEST_F(设置夹具, AnythingElseTypedOrPastedIsAnsweredInPlaceAndChangesNothing) {
  begin_life_and_open();
  const auto 背包 = wj->背包->size();
  const auto 状态 = *wj->礼包领取状态;
  const std::string wrong = "请输入正确的礼包码";
  // Typed as the keyboard would: a trailing or leading space, another case, a near miss, the
  // empty box, control characters (dropped, as typing drops them, so they leave a plain wrong
  // code), a wall of text (cut at the box's 32 characters), markup, and the answer itself.
  for (const std::string& typed : std::vector<std::string>{"kwpt352 ", " kwpt352", "KWPT352", "kwpt35", "kwpt3520", "", "kwpt\\u0001\\u007f",
                                  std::string(10000, '7'), "<color=#ff0000>kwpt352</color>", wrong}) {
    SCOPED_TRACE(typed.substr(0, 40));
    run("type 礼包码输入框 " + typed + "\npress 兑换\nframes 1");
    EXPECT_EQ(code_box(), wrong);
  }
  // A paste of bytes that are not UTF-8 arrives as the window's text input does.
  run("type 礼包码输入框 kwpt35");
  engine::PointerInput& input = engine->pointer();
  loop->post_input([&input] { input.text_input("\xff\xfe" "2\xc3"); });
  frames(1);
  run("press 兑换\nframes 1");
  EXPECT_EQ(code_box(), wrong);
  // Code may put anything into the box: the whole of it is compared, however long.
  auto* 框 = settings()->获取组件<engine::InputField>("礼包码输入框");
  框->set_text("kwpt352" + std::string(10000, ' '));
  run("press 兑换\nframes 1");
  EXPECT_EQ(code_box(), wrong);

  EXPECT_EQ(wj->背包->size(), 背包);
  for (const auto& [k, v] : 状态) EXPECT_EQ(wj->礼包领取状态->at(k), v) << k;
}

TEST_F(设置夹具, AGiftCodeIsTypedAndRedeemedWithTheKeyboardAloneAndEndingTheTypingClosesNothing) {
  begin_life_and_open();
  engine::PointerInput& input = engine->pointer();
  auto* 框 = settings()->获取组件<engine::InputField>("礼包码输入框");
  ASSERT_NE(框, nullptr);
  // Tab reaches the box; Enter on it starts the typing.
  auto 焦点是 = [](std::string_view 名) {
    engine::Selectable* f = 键盘操作::单例().焦点();
    return f && f->object().name() == 名;
  };
  for (int i = 0; i < 20 && !焦点是("礼包码输入框"); ++i) run("key tab");
  ASSERT_TRUE(焦点是("礼包码输入框"));
  run("key return\nframes 1");
  ASSERT_EQ(input.focus(), 框);
  loop->post_input([&input] { input.text_input("kwpt352"); });
  frames(1);
  // The Enter that ends the typing does only that: it does not press the box again.
  run("key return\nframes 2");
  EXPECT_EQ(input.focus(), nullptr);
  EXPECT_EQ(框->text(), "kwpt352");
  // Nor does the Escape that ends it close the screen.
  run("key return\nframes 1");
  ASSERT_EQ(input.focus(), 框);
  run("key escape\nframes 2");
  EXPECT_EQ(input.focus(), nullptr);
  ASSERT_NE(settings(), nullptr);
  for (int i = 0; i < 20 && !焦点是("兑换"); ++i) run("key tab");
  ASSERT_TRUE(焦点是("兑换"));
  run("key return\nframes 1");
  EXPECT_EQ(code_box(), 资源::单例().道具索引字典.at(208)->名称.str() + "×10领取成功");
  // With no typing under way Escape closes the screen as before.
  run("key escape\nframes 2");
  EXPECT_EQ(settings(), nullptr);
}

TEST_F(设置夹具, TheArrowsAlongAVolumeSliderMoveItAStepAndEnterLeavesIt) {
  begin_life_and_open();
  const float 起 = slider("音乐音量条");
  ASSERT_GE(起, 2.0f);
  ASSERT_LE(起, 9.0f);
  auto 焦点名 = [] {
    engine::Selectable* f = 键盘操作::单例().焦点();
    return f ? f->object().name() : std::string();
  };
  for (int i = 0; i < 20 && 焦点名() != "音乐音量条"; ++i) run("key tab");
  ASSERT_EQ(焦点名(), "音乐音量条");
  // As a drag would: the value, the number beside it and the stored volume.
  run("key right\nframes 1");
  EXPECT_EQ(slider("音乐音量条"), 起 + 1);
  EXPECT_EQ(text("音乐音量"), base::format("{0}", static_cast<int>(起 + 1)));
  EXPECT_EQ(prefs(*engine).get_float("音乐音量", -1), 起 + 1);
  run("key left\nkey left\nframes 1");
  EXPECT_EQ(slider("音乐音量条"), 起 - 1);
  // Enter is no tap on its middle.
  run("key return\nframes 1");
  EXPECT_EQ(slider("音乐音量条"), 起 - 1);
  // Across it the arrows move the ring as anywhere else.
  run("key down\nframes 1");
  EXPECT_EQ(slider("音乐音量条"), 起 - 1);
  EXPECT_NE(焦点名(), "音乐音量条");
}

TEST_F(设置夹具, ALifeWithoutGiftDictionariesOrWithUnknownCodesStillOpensAndAnswers) {
  run("press UI/首页/首页/0\nframes 3\npress 开始\nframes 4");
  wj = 资源::单例().玩家;
  ASSERT_TRUE(wj);
  // As an older or damaged save may read back.
  wj->礼包领取时间.reset();
  wj->礼包领取状态.reset();
  open_settings();
  EXPECT_TRUE(pressable("0"));
  run("type 礼包码输入框 kwpt351\npress 兑换\nframes 1");
  EXPECT_EQ(code_box(), "请输入正确的礼包码");
  run("press 0\nframes 1");
  ASSERT_TRUE(wj->礼包领取时间);
  EXPECT_TRUE(wj->礼包领取时间->contains("2024/05/01"));
  EXPECT_FALSE(pressable("0"));

  // A code in the life's dictionary that this game gives nothing for is no code at all.
  wj->礼包领取状态 = std::make_shared<base::Dictionary<std::string, int32_t>>();
  wj->礼包领取状态->add("kwpt999", 0);
  run("type 礼包码输入框 kwpt999\npress 兑换\nframes 1");
  EXPECT_EQ(code_box(), "请输入正确的礼包码");
  EXPECT_EQ(wj->礼包领取状态->at("kwpt999"), 0);
}

TEST_F(设置夹具, TheAdvertsPayStonesAndPillsWhileTheScreenIsOpenAndNothingOnceItIsClosed) {
  begin_life_and_open();
  const int64_t 灵石 = wj->灵石();
  const int64_t 大还丹 = held(303);
  // The first advert loads a moment after start-up; each one plays five seconds.
  run("seconds 2\npress 4\nseconds 7");
  EXPECT_EQ(wj->灵石(), 灵石 + 设置::免费灵石直接奖励 + 设置::免费灵石飞行奖励);
  EXPECT_GE(seen->更新灵石, 1);
  run("seconds 2\npress 5\nseconds 7");
  EXPECT_EQ(held(303), 大还丹 + 10);
  EXPECT_EQ(seen->飞行.back(), "财富:" + 资源::单例().道具索引字典.at(303)->名称.str() + "×10");
  // The advert service saved each reward.
  std::shared_ptr<存档数据> 文件 = read_file();
  ASSERT_TRUE(文件);
  const auto& 存 = 文件->存档字典->at(wj->开档时间.str());
  EXPECT_EQ(存->灵石(), wj->灵石());

  // Closed: the rewards have no listener, and an advert watched then gives nothing.
  run("press 3\nframes 2");
  EXPECT_FALSE(settings());
  事件::单例().触发事件(事件目录::领取灵石);
  事件::单例().触发事件(事件目录::领取丹药);
  frames(2);
  EXPECT_EQ(wj->灵石(), 灵石 + 设置::免费灵石直接奖励 + 设置::免费灵石飞行奖励);
  EXPECT_EQ(held(303), 大还丹 + 10);
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(设置夹具, SaveAndReturnWritesTheGiftsAndReachesTheTitle) {
  begin_life_and_open();
  run("press 0\nframes 1\npress 1\nseconds 0.3\ntype 礼包码输入框 kwpt352\npress 兑换\nframes 1");
  run("press 2\nexpect-text UI/首页/首页/1/文本 转世轮回\nframes 2");
  EXPECT_FALSE(settings());
  EXPECT_FALSE(UI::单例().调用<面板>("UI/主页/主页"));
  std::shared_ptr<存档数据> 文件 = read_file();
  ASSERT_TRUE(文件);
  const auto& 存 = 文件->存档字典->at(wj->开档时间.str());
  EXPECT_TRUE(存->礼包领取时间->contains("2024/05/01"));
  EXPECT_FALSE(存->新手礼包);
  EXPECT_EQ(存->礼包领取状态->at("kwpt352"), 1);
  EXPECT_EQ(存->背包->at(208)->数量, held(208));
  EXPECT_EQ(存->灵石(), wj->灵石());
  // The title emptied the event center; an advert reward now reaches nobody.
  事件::单例().触发事件(事件目录::领取灵石);
  EXPECT_EQ(engine->error_count(), 0u);
}

// The screen starts in the frame it arrives (before it is drawn), so a press in the very next
// frame is answered as any later one: the daily gift is taken and the music turned off.
TEST_F(设置夹具, APressInTheFrameAfterThePanelArrivesIsAnswered) {
  run("press UI/首页/首页/0\nframes 3\npress 开始\nframes 4");
  wj = 资源::单例().玩家;
  const int64_t 灵石 = wj->灵石();
  UI::单例().打开<设置>(设置::路径, 2);
  while (!settings()) frames(1);
  ASSERT_TRUE(settings()->started());
  engine::PointerInput& input = engine->pointer();
  for (const char* name : {"0", "音乐"}) {
    engine::SceneObject* o = settings()->获取对象(name).对象();
    ASSERT_TRUE(o);
    const engine::Vec2 at = engine::screen_center(*o);
    loop->post_input([&input, at] {
      input.press(at);
      input.release(at);
    });
  }
  frames(2);
  EXPECT_EQ(engine->error_count(), 0u) << (messages.empty() ? "" : messages.back());
  EXPECT_EQ(wj->灵石(), 灵石 + 1000);
  EXPECT_EQ(engine->preferences().get_int("音乐开关", -1), 0);
}

}  // namespace
