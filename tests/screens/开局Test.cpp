// Character creation through the real buttons: a life begun and found in the save file as the
// screen showed it, the rolls and the points, the two preference keys, the gender toggles and
// the portrait, and the two adverts with the simulated SDK.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "data/单位.h"
#include "data/存档.h"
#include "data/存档数据.h"
#include "data/资源.h"
#include "engine/ui/Image.h"
#include "engine/ui/Placement.h"
#include "engine/ui/PointerInput.h"
#include "framework/方法.h"
#include "framework/方法_序列化.h"
#include "screens/主页.h"
#include "screens/主页底部属性.h"
#include "screens/开局.h"
#include "screens/转世.h"
#include "开局夹具.h"

namespace {

const std::vector<std::string> kNames = {"体质", "天赋", "魅力", "运气", "智慧", "阵法", "炼丹", "种植", "采矿", "炼器"};

class 开局Test : public 开局夹具 {
 protected:
  开局* screen() const { return panel<开局>("UI/首页/开局"); }

  // Presses the title's "0" and waits until the screen has started.
  void open_creation() {
    run("press UI/首页/首页/0");
    for (int i = 0; i < 10 && !(screen() && screen()->started()); ++i) run("frames 1");
    ASSERT_NE(screen(), nullptr);
    ASSERT_TRUE(screen()->started());
  }

  std::map<std::string, int32_t> values() const {
    std::map<std::string, int32_t> out;
    for (auto [name, value] : screen()->当前属性()) out[name] = value;
    return out;
  }

  // Each row shows its attribute as the screen holds it.
  void expect_rows_match() const {
    auto v = values();
    engine::SceneObject* rows = find("初始属性");
    ASSERT_NE(rows, nullptr);
    std::vector<std::string> shown;
    for (engine::ObjectRef r : rows->children()) {
      engine::SceneObject* row = engine->world().get(r);
      if (row && !row->destroy_pending()) shown.push_back(row->get_component<engine::Text>()->text());
    }
    ASSERT_EQ(shown.size(), kNames.size());
    for (size_t i = 0; i < kNames.size(); ++i) EXPECT_EQ(shown[i], kNames[i] + "：" + std::to_string(v.at(kNames[i])));
  }

  std::vector<std::string> portrait_paths() const {
    std::vector<std::string> out;
    for (const char* layer : {"0", "1", "2", "3"}) out.push_back(screen()->获取组件<engine::Image>(layer)->sprite_path());
    return out;
  }

  std::shared_ptr<存档数据> saved() const {
    std::ifstream in(data.path() / "cd.txt", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return 方法::反序列化<存档数据>(bytes);
  }

  std::string press_rows(int row, int times) {
    std::string steps;
    for (int i = 0; i < times; ++i) steps += "press 初始属性/#" + std::to_string(row) + "/按钮\n";
    return steps;
  }
};

TEST_F(开局Test, StartBuildsTheLifeAsShownSavesItAndOpensTheStatusBar) {
  start_game();
  open_creation();
  run(press_rows(0, 3) + press_rows(9, 2) + "press 女\nexpect-text 剩余点数 剩余通用点数：16");
  const auto chosen = values();
  const std::vector<int32_t> face(screen()->当前头像().begin(), screen()->当前头像().end());
  EXPECT_EQ(screen()->当前性别(), 1);
  expect_rows_match();

  run("press 开始\nframes 2");
  EXPECT_EQ(screen(), nullptr) << "the creation screen closed";
  auto* bar = panel<主页底部属性>("UI/主页/主页底部属性");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->object().parent(), UI::单例().层级[2]);
  auto* home = panel<主页>("UI/主页/主页");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->object().parent(), UI::单例().层级[1]);

  auto slots = saved()->存档字典;
  ASSERT_EQ(slots->size(), 1);
  auto [key, life] = *slots->begin();
  EXPECT_EQ(key, "2024-05-01-01:05:09") << "the start time, on the 12-hour clock";
  EXPECT_EQ(life->保存时间.str(), "2024/05/01");
  const auto& attributes = *life->单位->属性;
  EXPECT_EQ(attributes.at("性别"), 1);
  for (const std::string& name : kNames) EXPECT_EQ(attributes.at(name), chosen.at(name)) << name;
  EXPECT_EQ(std::vector<int32_t>(life->单位->头像.begin(), life->单位->头像.end()), face);
  EXPECT_EQ(资源::单例().玩家->开档时间.str(), key) << "the new life is the one being played";
}

TEST_F(开局Test, TwoTapsOnStartInOneFrameMakeOneLife) {
  start_game();
  open_creation();
  engine::SceneObject* 开始 = find("开始");
  ASSERT_NE(开始, nullptr);
  const engine::Vec2 at = engine::screen_center(*开始);
  // A quick double tap whose two taps arrive in one frame: the first closes the screen.
  loop->post_input([this, at] {
    engine::PointerInput& p = engine->pointer();
    for (int i = 0; i < 2; ++i) {
      p.press(at);
      p.release(at);
    }
  });
  run("frames 3");
  EXPECT_EQ(screen(), nullptr);
  ASSERT_NE(saved(), nullptr);
  EXPECT_EQ(saved()->存档字典->size(), 1);
}

// The screen starts in the frame it arrives, so the first frame it is drawn (and the first
// press it can get, in the next frame's input) already shows the roll: a press never builds a
// life from an empty one.
TEST_F(开局Test, TheScreenArrivesRolled) {
  start_game();
  run("press UI/首页/首页/0");
  for (int i = 0; i < 10 && !screen(); ++i) run("frames 1");
  ASSERT_NE(screen(), nullptr);
  EXPECT_TRUE(screen()->started());
  EXPECT_EQ(text("剩余点数"), "剩余通用点数：21");
  for (const auto& [名称, 值] : values()) EXPECT_GE(值, 10) << 名称;
  run("press 开始");
  for (int i = 0; i < 10 && 资源::单例().玩家存档->存档字典->size() == 0; ++i) run("frames 1");
  EXPECT_EQ(资源::单例().玩家存档->存档字典->size(), 1);
}

TEST_F(开局Test, PointsAreSpentOneAPressAndEveryRollGivesThemBack) {
  start_game({.seed = 7});
  open_creation();
  EXPECT_EQ(text("剩余点数"), "剩余通用点数：21");
  const int32_t talent = values().at("天赋");

  // All 21 points into one row; the 22nd press finds none left and changes nothing.
  run(press_rows(1, 22));
  EXPECT_EQ(screen()->剩余通用点数(), 0);
  EXPECT_EQ(text("剩余点数"), "剩余通用点数：0");
  EXPECT_EQ(values().at("天赋"), talent + 21);
  expect_rows_match();
  // ... and says why beside the button.
  run("expect-text 操作提示/文本 " + std::string(开局::没有点数提示));

  // Ordinary rolls: every value in [10, 80], the points back to 21, the spent ones gone with
  // the old values. Over many rolls both ends of the range come up.
  std::set<int32_t> seen;
  for (int roll = 0; roll < 40; ++roll) {
    run("press 普通");
    EXPECT_EQ(screen()->剩余通用点数(), 21);
    for (auto [name, value] : values()) {
      EXPECT_GE(value, 10) << name;
      EXPECT_LE(value, 80) << name;
      seen.insert(value);
    }
  }
  EXPECT_TRUE(seen.count(10) && seen.count(80)) << "both ends can come";
  expect_rows_match();
  EXPECT_EQ(text("剩余点数"), "剩余通用点数：21");
}

TEST_F(开局Test, ThePreferenceKeysAreWrittenWhenMissingAndAddUpToThePoints) {
  start_game();
  engine::Preferences& prefs = engine->preferences();
  EXPECT_FALSE(prefs.has_key("开局通用点数"));
  EXPECT_FALSE(prefs.has_key("永久通用点"));
  open_creation();
  ASSERT_TRUE(prefs.has_key("开局通用点数"));
  ASSERT_TRUE(prefs.has_key("永久通用点"));
  EXPECT_EQ(prefs.get_int("开局通用点数", -1), 0);
  EXPECT_EQ(prefs.get_int("永久通用点", -1), 1);
  EXPECT_EQ(screen()->剩余通用点数(), 21);

  // Stored values are kept, not reset: 20 bought and 3 permanent make 43.
  run("press 返回\nframes 1");
  EXPECT_EQ(screen(), nullptr);
  prefs.set_int("开局通用点数", 20);
  prefs.set_int("永久通用点", 3);
  open_creation();
  EXPECT_EQ(text("剩余点数"), "剩余通用点数：43");
  EXPECT_EQ(prefs.get_int("开局通用点数"), 20);
  EXPECT_EQ(prefs.get_int("永久通用点"), 3);

  // Edited values read as 0 to the cap: nothing wraps, nothing goes below the 20 of every life.
  struct Case {
    int32_t bought, permanent, shown;
  } cases[] = {
      {-1000, -5, 20},
      {2147483647, 2147483647, 2'000'020},
      {2147483647, 1, 1'000'021},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bought);
    run("press 返回\nframes 1");
    prefs.set_int("开局通用点数", c.bought);
    prefs.set_int("永久通用点", c.permanent);
    open_creation();
    EXPECT_EQ(screen()->剩余通用点数(), c.shown);
  }
}

TEST_F(开局Test, GenderTogglesRedrawThePortraitAndTheFemaleHairIsDrawnAnewEachTime) {
  start_game({.seed = 3});
  open_creation();
  EXPECT_EQ(portrait_paths(), (std::vector<std::string>{"头像/0/0/0", "头像/0/1/0", "头像/0/2/0", "头像/0/3/0"}));

  std::set<int32_t> hair;
  for (int turn = 0; turn < 8; ++turn) {
    run("press 女");
    EXPECT_EQ(screen()->当前性别(), 1);
    const auto& face = screen()->当前头像();
    ASSERT_EQ(face.size(), 4u);
    EXPECT_EQ(face[0], 0);
    EXPECT_EQ(face[1], 0);
    EXPECT_EQ(face[3], 0);
    ASSERT_GE(face[2], 0);
    ASSERT_LE(face[2], 5);
    hair.insert(face[2]);
    EXPECT_EQ(portrait_paths(), (std::vector<std::string>{"头像/1/0/0", "头像/1/1/0",
                                                           "头像/1/2/" + std::to_string(face[2]), "头像/1/3/0"}));
    run("press 男");
    EXPECT_EQ(screen()->当前性别(), 0);
    EXPECT_EQ(portrait_paths()[2], "头像/0/2/0");
  }
  EXPECT_GE(hair.size(), 3u) << "a new draw each time 女 turns on";

  // Pressing the toggle that is on already changes nothing: one of the two stays on.
  run("press 男");
  EXPECT_EQ(screen()->当前性别(), 0);
  // A roll keeps the gender and draws the hair again.
  run("press 女\npress 普通");
  EXPECT_EQ(screen()->当前性别(), 1);
  EXPECT_EQ(portrait_paths()[0], "头像/1/0/0");
}

TEST_F(开局Test, TheAdvertsGiveTheBetterRollAndTenPointsForEveryLaterCreation) {
  start_game({.seed = 11});
  open_creation();
  run("seconds 2");  // the first advert has loaded

  run("press 高级\nframes 1");
  ASSERT_NE(find("模拟广告"), nullptr) << "the advert is on screen";
  run("seconds 6");
  EXPECT_EQ(find("模拟广告"), nullptr);
  for (auto [name, value] : values()) {
    EXPECT_GE(value, 50) << name;
    EXPECT_LE(value, 150) << name;
  }
  EXPECT_EQ(screen()->剩余通用点数(), 21);
  expect_rows_match();

  run("seconds 2\npress 通用点加十\nseconds 6\nexpect-text 剩余点数 剩余通用点数：31");
  EXPECT_EQ(engine->preferences().get_int("开局通用点数"), 10);
  run("seconds 2\npress 通用点加十\nseconds 6\nexpect-text 剩余点数 剩余通用点数：41");
  // Spent points come back on a roll, the bought ones stay; and so on every later creation.
  run(press_rows(4, 5) + "press 普通\nexpect-text 剩余点数 剩余通用点数：41");
  run("press 返回\nframes 1");
  open_creation();
  EXPECT_EQ(text("剩余点数"), "剩余通用点数：41");
}

TEST_F(开局Test, WithoutAnAdvertReadyTheAdvertButtonsChangeNothing) {
  start_game({.seed = 5, .ads = SimulatedAdMode::NoFill});
  open_creation();
  run("seconds 3");
  const auto before = values();
  messages.clear();
  run("press 高级\npress 通用点加十\nframes 3");
  EXPECT_EQ(find("模拟广告"), nullptr);
  EXPECT_EQ(values(), before);
  EXPECT_EQ(screen()->剩余通用点数(), 21);
  EXPECT_EQ(engine->preferences().get_int("开局通用点数"), 0);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "ad not ready, check your log"), 2);
  run("expect-text 操作提示/文本 广告尚未准备好，请稍后再试");
}

TEST_F(开局Test, ANewLifeIsNamedAsShownAndTheNameIsKeptAndListed) {
  start_game();
  open_creation();
  const std::string 第一个 = screen()->当前名字();
  ASSERT_FALSE(第一个.empty());
  run("expect-text 名字文本 " + 第一个);
  std::string 名字 = 第一个;
  for (int i = 0; i < 5 && 名字 == 第一个; ++i) {
    run("press 换名\nframes 1");
    名字 = screen()->当前名字();
  }
  EXPECT_NE(名字, 第一个) << "the reroll gives another name";
  run("expect-text 名字文本 " + 名字 + "\npress 开始\nframes 2");
  EXPECT_EQ(资源::单例().玩家->单位->名称.str(), 名字);
  const auto 文件 = saved();
  auto [key, life] = *文件->存档字典->begin();
  EXPECT_EQ(life->单位->名称.str(), 名字) << "the save holds the name";
  EXPECT_EQ(转世::存档文本(*life).rfind(名字 + "\u3000", 0), 0u) << "the slot row begins with it";
  EXPECT_EQ(主页底部属性::角色信息(*life->单位).rfind(名字 + "\n", 0), 0u) << "so does the sheet";
}

}  // namespace
