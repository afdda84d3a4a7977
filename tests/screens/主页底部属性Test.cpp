// The status bar of a life begun through character creation: its texts and bars at the start
// and after realm advances (the last realm reads "无限"), the map button following the board,
// the character sheet word for word and in its dialog, the buttons that open the other screens,
// and labels that fly to the bar, land on their widget, redraw it only then, and never outlive
// the bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "data/单位.h"
#include "data/资源.h"
#include "engine/assets/AssetPreparer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Placement.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "framework/飞行落点.h"
#include "screens/主页.h"
#include "screens/主页底部属性.h"
#include "screens/商人.h"
#include "screens/开局.h"
#include "screens/地图面板.h"
#include "screens/弹框.h"
#include "开局夹具.h"

namespace {

class 主页底部属性Test : public 开局夹具 {
 protected:
  // From the title through creation into a life, until the bar and the board have started.
  void begin_life(Start how = {}) {
    start_game(how);
    run("press UI/首页/首页/0\nexpect-text 剩余点数 剩余通用点数：21\npress 开始");
    for (int i = 0; i < 20 && !(bar() && bar()->started() && home() && home()->started()); ++i) run("frames 1");
    ASSERT_NE(bar(), nullptr);
    ASSERT_TRUE(bar()->started());
    ASSERT_NE(home(), nullptr);
  }
  主页底部属性* bar() const { return panel<主页底部属性>("UI/主页/主页底部属性"); }
  主页* home() const { return panel<主页>("UI/主页/主页"); }
  单位& unit() const { return *资源::单例().玩家->单位; }
  engine::Image* image(std::string_view name) const { return bar()->获取组件<engine::Image>(name); }
  engine::Button* button(std::string_view name) const { return bar()->获取组件<engine::Button>(name); }

  // A label somewhere on the board, as the home board makes them.
  static bool overlap(engine::Rect a, engine::Rect b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  }
  // How far apart two boxes are (0 when they touch or overlap).
  static float gap(engine::Rect a, engine::Rect b) {
    const float dx = std::max({0.0f, b.x - (a.x + a.width), a.x - (b.x + b.width)});
    const float dy = std::max({0.0f, b.y - (a.y + a.height), a.y - (b.y + b.height)});
    return std::max(dx, dy);
  }

  engine::ObjectRef make_label(engine::Vec2 at) {
    engine::World& world = engine->world();
    engine::ObjectRef label = world.create("标签", UI::单例().层级[1]);
    engine::SceneObject* o = world.get(label);
    o->rect().anchored_position = at;
    o->rect().size_delta = {200, 60};
    o->add_component<engine::Text>()->set_text("灵石×5");
    return label;
  }
};

TEST_F(主页底部属性Test, TheBarShowsTheLifeAndRedrawsAfterEveryRealmAdvance) {
  begin_life();
  单位& u = unit();
  EXPECT_EQ(text("境界文本"), "凡人");
  EXPECT_EQ(text("坐骑名称"), "毛驴");
  EXPECT_EQ(text("战斗力文本"), "战斗力" + std::to_string(u.当前战斗力()) + "/" + std::to_string(u.满状态战斗力()));
  EXPECT_EQ(text("灵气文本"), "天地灵气0/" + std::to_string(u.升级所需灵气()));
  EXPECT_FLOAT_EQ(image("战斗力")->fill_amount(), 1.0f);
  EXPECT_FLOAT_EQ(image("灵气")->fill_amount(), 0.0f);
  // The portrait: the life's own layers at their own size (shown smaller by their frame).
  for (int i = 0; i < 4; ++i) {
    engine::Image* layer = image(std::to_string(i));
    EXPECT_EQ(layer->sprite_path(), "头像/0/" + std::to_string(i) + "/0");
    EXPECT_EQ(layer->object().rect().size_delta, (engine::Vec2{400, 500}));
  }
  // The bar sits on the bottom edge at its picture's size.
  engine::Rect r = engine::screen_rect(bar()->object());
  EXPECT_NEAR(r.x, 0, 0.5);
  EXPECT_NEAR(r.y, 0, 0.5);
  EXPECT_NEAR(r.width, 1080, 0.5);
  EXPECT_NEAR(r.height, 300, 0.5);

  // Enough qi for one realm and a little more: the home board hears the check and the unit
  // advances, which redraws the bar.
  const int64_t need = u.升级所需灵气();
  u.天地灵气(need + 3);
  EXPECT_EQ(u.修为->索引, 1);
  EXPECT_EQ(text("境界文本"), "练气一层");
  EXPECT_EQ(text("灵气文本"), "天地灵气3/" + std::to_string(u.升级所需灵气()));
  EXPECT_FLOAT_EQ(image("灵气")->fill_amount(), 3.0f / static_cast<float>(u.升级所需灵气()));
  EXPECT_EQ(text("战斗力文本"), "战斗力" + std::to_string(u.当前战斗力()) + "/" + std::to_string(u.满状态战斗力()));

  // Damage shows on the power bar when the board says so.
  u.当前战斗力(u.满状态战斗力() / 4);
  事件::单例().触发事件(事件目录::更新战力);
  EXPECT_NEAR(image("战斗力")->fill_amount(),
              static_cast<float>(u.满状态战斗力() / 4) / static_cast<float>(u.满状态战斗力()), 0.001f);

  // The last realm: the qi has no next need to show, and the bar stays full.
  u.修为 = 资源::单例().修为字典.at(89);
  u.天地灵气(u.升级所需灵气() + 40);
  ASSERT_EQ(u.修为->索引, 90);
  EXPECT_EQ(text("境界文本"), "真仙九重");
  EXPECT_EQ(text("灵气文本"), "天地灵气40/无限");
  EXPECT_FLOAT_EQ(image("灵气")->fill_amount(), 1.0f);
  EXPECT_NE(主页底部属性::角色信息(u).find("天地灵气：40/" + std::to_string(u.升级所需灵气())), std::string::npos)
      << "the sheet shows the number even here";
}

TEST_F(主页底部属性Test, TheMapButtonFollowsWhetherTheBoardMayBeLeft) {
  begin_life({.seed = 4});
  EXPECT_TRUE(button("地图")->interactable());
  // On a map with lords, half of the deals put one on the board: then the map cannot be left
  // until a flight succeeds.
  run("press 地图\npress text:落霞山\npress UI/地图/地图面板/框/返回\nframes 1");
  ASSERT_EQ(panel<地图面板>(地图面板::路径), nullptr);
  ASSERT_EQ(资源::单例().玩家->地图->名称.str(), "落霞山");
  bool blocked = false, freed = false;
  for (int i = 0; i < 40 && !(blocked && freed); ++i) {
    run(资源::单例().玩家->可探索 ? "press 探索\nframes 1" : "press 逃跑\nframes 1");
    const bool may_leave = 资源::单例().玩家->可探索;
    ASSERT_EQ(button("地图")->interactable(), may_leave) << "after step " << i;
    blocked |= !may_leave;
    freed |= blocked && may_leave;
    if (unit().当前战斗力() == 0) break;  // a lost fight ends the walk
  }
  EXPECT_TRUE(blocked) << "a lord came";
  if (!资源::单例().玩家->可探索) {
    EXPECT_NE(run_failing("press 地图").find("地图"), std::string::npos);
  }
  事件::单例().触发事件(事件目录::地图按钮, false);
  EXPECT_FALSE(button("地图")->interactable());
  事件::单例().触发事件(事件目录::地图按钮, true);
  EXPECT_TRUE(button("地图")->interactable());
}

TEST_F(主页底部属性Test, TheCharacterSheetReadsWordForWordAndOpensInTheDialog) {
  begin_life();
  单位& u = unit();
  const std::vector<std::pair<std::string, int32_t>> attributes = {
      {"体质", 101}, {"天赋", 102}, {"魅力", 103}, {"运气", 104}, {"智慧", 105},
      {"阵法", 6},   {"炼丹", 7},   {"种植", 8},   {"采矿", 9},   {"炼器", 10}};
  for (const auto& [name, value] : attributes) u.属性->set(name, value);
  u.天地灵气(5);
  const std::string power = std::to_string(u.当前战斗力()) + "/" + std::to_string(u.满状态战斗力());
  // A life begun on the creation screen has a name, on the sheet's first line.
  const std::string expected = u.名称.str() + "\n\n战斗力：" + power +
                               "\n\n\n\n"
                               "体质：101\u3000\u3000\u3000\u3000阵法：6\n"
                               "天赋：102\u3000\u3000\u3000\u3000炼丹：7\n"
                               "魅力：103\u3000\u3000\u3000\u3000种植：8\n"
                               "运气：104\u3000\u3000\u3000\u3000采矿：9\n"
                               "智慧：105\u3000\u3000\u3000\u3000炼器：10\n\n\n"
                               "凡人\n"
                               "天地灵气：5/" +
                               std::to_string(u.升级所需灵气());
  EXPECT_EQ(主页底部属性::角色信息(u), expected);

  run("press 角色\nframes 3");
  auto* dialog = panel<弹框>(弹框::路径);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->object().parent(), UI::单例().层级[1]);
  EXPECT_EQ(dialog->获取组件<engine::Text>("标题")->text(), "角色");
  EXPECT_EQ(dialog->获取组件<engine::Text>("内容")->text(), expected);
  run("press text:关闭\nframes 1");
  EXPECT_EQ(panel<弹框>(弹框::路径), nullptr);
  // Numbers of fewer digits on the left are padded with en spaces to the widest, so the
  // right column stays in line.
  u.属性->set("体质", 7);
  u.属性->set("天赋", 45);
  const std::string 表 = 主页底部属性::角色信息(u);
  EXPECT_NE(表.find("体质：7\u2002\u2002\u3000\u3000\u3000\u3000阵法：6\n"), std::string::npos) << 表;
  EXPECT_NE(表.find("天赋：45\u2002\u3000\u3000\u3000\u3000炼丹：7\n"), std::string::npos) << 表;
  EXPECT_NE(表.find("魅力：103\u3000\u3000\u3000\u3000种植：8\n"), std::string::npos) << 表;
}

TEST_F(主页底部属性Test, TheOtherButtonsOpenTheirScreensOnTheirLayers) {
  begin_life();
  struct Case {
    std::string button, path;
    int layer;
    std::string close = "框/返回";
  };
  for (const Case& c : std::vector<Case>{{"设置", "UI/设置/设置", 2, "框/3"},
                                         {"财富", "UI/财富/财富", 1, "框/关闭"},
                                         {"地图", "UI/地图/地图面板", 1},
                                         {"坐骑", "UI/坐骑/坐骑", 1}}) {
    // Each has a "返回" in its frame, but for the settings' "3" and the wealth screen's "关闭".
    run("press UI/主页/主页底部属性/按钮栏/" + c.button + "\nframes 2");
    面板* opened = panel<面板>(c.path);
    ASSERT_NE(opened, nullptr) << c.button;
    EXPECT_EQ(opened->object().parent(), UI::单例().层级[c.layer]) << c.button;
    run("press " + c.path + "/" + c.close + "\nframes 1");
    EXPECT_EQ(panel<面板>(c.path), nullptr) << c.button;
  }
}

// Remembers the templates handed over to be made ready, each where it first came (a template
// waited for is handed over again each frame, and the advert's panel is kept ready all along).
struct 记下的预备 final : engine::AssetPreparer {
  std::vector<std::string> 模板;
  bool prepare(const engine::TemplateAsset& templ) override {
    if (std::find(模板.begin(), 模板.end(), templ.path()) == 模板.end()) 模板.push_back(templ.path());
    return true;
  }
  // Whether `先` came before `后`, both handed over.
  bool 先于(const std::string& 先, const std::string& 后) const {
    const auto a = std::find(模板.begin(), 模板.end(), 先), b = std::find(模板.begin(), 模板.end(), 后);
    return a != 模板.end() && b != 模板.end() && a < b;
  }
};

// A screen that builds its rows as it arrives asks for the rows' template before its own, so the
// rows' pictures are made by the time the screen's request completes (requests complete in the
// order asked); the merchant, opened from a card, does the same.
TEST_F(主页底部属性Test, AScreenOfRowsAsksForItsRowsBeforeItself) {
  begin_life();
  记下的预备 预备;
  engine->assets().set_preparer(&预备);
  for (const auto& [button, path, rows] :
       std::vector<std::tuple<std::string, std::string, std::string>>{{"财富", "UI/财富/财富", "UI/财富/财富物品"},
                                                                       {"地图", "UI/地图/地图面板", "UI/地图/地图文字"},
                                                                       {"坐骑", "UI/坐骑/坐骑", "UI/坐骑/坐骑种类"}}) {
    预备.模板.clear();
    run("press UI/主页/主页底部属性/按钮栏/" + button + "\nframes 2");
    ASSERT_NE(panel<面板>(path), nullptr) << button;
    EXPECT_TRUE(预备.先于(rows, path)) << button << ": " << testing::PrintToString(预备.模板);
    UI::单例().关闭(path);
    run("frames 1");
  }
  预备.模板.clear();
  UI::单例().打开<商人>(商人::路径, 1);
  run("frames 2");
  EXPECT_TRUE(预备.先于(std::string(商人::商品路径), std::string(商人::路径))) << testing::PrintToString(预备.模板);
  engine->assets().set_preparer(nullptr);
}

TEST_F(主页底部属性Test, ALabelFliesToItsWidgetAndOnlyThenRedrawsTheBar) {
  begin_life();
  for (const std::string target : {"灵气", "财富", "战斗力"}) {
    const std::string before = text("战斗力文本");
    unit().当前战斗力(1);  // changed without a redraw: the landing shows it
    engine::ObjectRef label = make_label({-300, 400});
    事件::单例().触发事件(事件目录::道具飞行, label, target);
    engine::SceneObject* o = engine->world().get(label);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->parent(), UI::单例().层级[2]) << "it flies over the board";
    const engine::Vec2 goal = engine::screen_center(*find(target));
    // A bar's label never covers the bar's value: it ends beside it, faded out. The bag's
    // button shows no value, and its label drops into it.
    engine::SceneObject* value = target == "财富" ? nullptr : find(target + "文本");
    const engine::Rect value_box = value ? 飞行标签范围(*value) : engine::Rect{};
    engine::Vec2 last = engine::screen_center(*o);
    engine::Rect last_box = 飞行标签范围(*o);
    float last_alpha = 1;
    int frames = 0;
    while (engine->world().alive(label) && frames < 300) {
      EXPECT_EQ(text("战斗力文本"), before) << target << " redrawn before landing";
      engine::SceneObject* flying = engine->world().get(label);
      last = engine::screen_center(*flying);
      last_box = 飞行标签范围(*flying);
      last_alpha = flying->get_component<engine::Text>()->color().a;
      if (value) {
        EXPECT_FALSE(overlap(last_box, value_box)) << target << " over its value at frame " << frames;
      }
      run("frames 1");
      ++frames;
    }
    EXPECT_FALSE(engine->world().alive(label)) << target;
    EXPECT_GE(frames, 100) << "a hundred steps of 0.01 s";
    if (value) {
      EXPECT_LT(gap(last_box, value_box), 30.0f) << target << " ends beside its value";
      EXPECT_LT(last_alpha, 0.1f) << target << " has faded out";
    } else {
      EXPECT_NEAR(last.x, goal.x, 1.0f) << target;
      EXPECT_NEAR(last.y, goal.y, 1.0f) << target;
    }
    EXPECT_EQ(text("战斗力文本"), "战斗力1/" + std::to_string(unit().满状态战斗力())) << target;
    EXPECT_EQ(bar()->飞行中数量(), 0u);
  }
}

TEST_F(主页底部属性Test, ClosingEverythingMidFlightLeavesNoLabelBehind) {
  begin_life();
  std::vector<engine::ObjectRef> labels;
  for (int i = 0; i < 3; ++i) {
    labels.push_back(make_label({-200.0f + 200 * i, 300}));
    事件::单例().触发事件(事件目录::道具飞行, labels.back(), std::string(i % 2 ? "财富" : "灵气"));
  }
  run("frames 20");
  EXPECT_EQ(bar()->飞行中数量(), 3u);
  UI::单例().关闭所有();  // a lost life: back to the title
  run("frames 3");
  for (engine::ObjectRef label : labels) EXPECT_FALSE(engine->world().alive(label));
  EXPECT_EQ(engine->world().get(UI::单例().层级[2])->child_count(), 0u);
  EXPECT_NE(find("UI/首页/首页"), nullptr);
}

// A valid save from a build with more pictures: the portrait's indices are past ours.
TEST_F(主页底部属性Test, APortraitOutsideOurPicturesShowsThePlaceholderAndTheRestOfTheBar) {
  begin_life();
  unit().头像 = base::Array<int32_t>{2, 0, 9, 0};  // "头像/0/0/2" and "头像/0/2/9" do not exist
  UI::单例().关闭("UI/主页/主页底部属性");
  run("frames 2");
  UI::单例().打开<主页底部属性>("UI/主页/主页底部属性", 2);
  expected_errors = 1;
  run("frames 4");
  ASSERT_NE(bar(), nullptr) << "the bar comes up whole";
  EXPECT_TRUE(bar()->started());
  单位& u = unit();
  EXPECT_EQ(text("战斗力文本"), "战斗力" + std::to_string(u.当前战斗力()) + "/" + std::to_string(u.满状态战斗力()));
  EXPECT_EQ(text("灵气文本"), "天地灵气0/" + std::to_string(u.升级所需灵气()));
  EXPECT_EQ(text("境界文本"), "凡人");
  EXPECT_EQ(image("0")->sprite_path(), "头像/占位");
  EXPECT_TRUE(image("0")->shown());
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(image(std::to_string(i))->shown()) << i;
  const bool logged = std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
    return m.find("\"头像/0/0/2\", \"头像/0/2/9\"") != std::string::npos;
  });
  EXPECT_TRUE(logged) << "the missing pictures are a data error on the log";
}

// A template edited so that "灵石文本" lost its Text: the board's start ends in a data error
// that names the template, the object and what is missing, and the board is taken down whole.
TEST_F(主页底部属性Test, ABoardTemplateWithoutItsStonesTextFailsCleanlyWithItsPath) {
  testing_support::TempDir copy;
  std::filesystem::copy(XIUXIAN_ASSETS, copy.path() / "assets", std::filesystem::copy_options::recursive);
  const std::filesystem::path board = copy.path() / "assets/UI/主页/主页.ui";
  std::string ui;
  {
    std::ifstream in(board);
    ui.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string line = "      Text font_size=44 bold=true align=left color=#9ff0c2 raycast_target=false\n";
  const size_t at = ui.find("object 灵石文本\n");
  ASSERT_NE(at, std::string::npos);
  const size_t text_line = ui.find(line, at);
  ASSERT_NE(text_line, std::string::npos);
  ui.erase(text_line, line.size());
  std::ofstream(board, std::ios::trunc) << ui;

  assets = (copy.path() / "assets").string();
  start_game();
  run("press UI/首页/首页/0\nexpect-text 剩余点数 剩余通用点数：21");
  expected_errors = 1;
  run("press 开始\nframes 6");
  EXPECT_EQ(home(), nullptr) << "no half-built board";
  EXPECT_NE(bar(), nullptr);
  const bool named = std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
    return m.find("template \"UI/主页/主页\", object \"") != std::string::npos &&
           m.find("灵石文本\" has no Text") != std::string::npos;
  });
  EXPECT_TRUE(named) << (messages.empty() ? "" : messages.back());
}

}  // namespace
