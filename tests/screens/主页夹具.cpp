/*
 * Boots a whole game for the home board tests and drives it as a player would. The constructor
 * starts the engine, takes it past the title and from then on records every save; a test next
 * calls 新生, lays its cards into wj and opens the board. Taps are posted as pointer input and take
 * effect as frames are stepped, after which texts, card objects and recorded saves can be read
 * back. 新生 must come before the cards are laid, and the board must be open before the helpers that
 * use 页().
 */
#include "主页夹具.h"

#include <fstream>
#include <iterator>

#include "ads/AdScript.h"
#include "ads/安装广告服务.h"
#include "app/driver/Driver.h"
#include "app/driver/Script.h"
#include "app/driver/WidgetAccess.h"
#include "base/CivilTime.h"
#include "data/存档.h"
#include "data/存档格式.h"
#include "data/安装数据服务.h"
#include "data/资源.h"
#include "engine/sdl/OffscreenPresentation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Placement.h"
#include "framework/UI.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "framework/单例重置.h"
#include "framework/修仙游戏.h"
#include "screens/主页.h"
#include "screens/主页底部属性.h"
#include "tests/support/EngineHarness.h"

namespace {

// Listens, in place of the status bar, for the labels handed to it and for the map button.
struct 飞行记录器 : engine::Component {
  // Both point into the fixture and are set by 打开主页 before the component is registered as a
  // listener.
  std::vector<std::pair<std::string, std::string>>* 记录 = nullptr;
  std::vector<bool>* 地图按钮 = nullptr;
  void 道具飞行(engine::ObjectRef o, std::string 目标) {
    // The text is read at the moment of the event, as the recorder keeps only strings; a label
    // that no longer exists is recorded as an empty text.
    engine::SceneObject* 标签 = world().get(o);
    记录->emplace_back(标签 ? app::shown_text(*标签).value_or("") : "", 目标);
  }
  void 地图按钮事件(bool b) { 地图按钮->push_back(b); }
};

}  // namespace

// A save reaches its final name by a rename, so this is the place where its complete bytes can be
// caught. They must be read first, since `from` is gone once the rename is done. The real rename
// still follows, and its result goes back to the caller.
int 主页夹具::记录写入::rename(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  夹具->存档记录.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return base::FileOps::rename(from, to);
}

主页夹具::主页夹具(bool 画图, SimulatedAdMode 广告) {
  engine::EngineOptions options =
      testing_support::engine_options(XIUXIAN_ASSETS, data.path(), 11, "2024-05-01 13:05:09");
  if (画图) options.presentation = std::make_unique<engine::OffscreenPresentation>();
  engine = testing_support::boot_engine(std::move(options), &messages);
  loop = std::make_unique<engine::Loop>(*engine);
  修仙游戏 游戏;
  游戏.安装([广告](engine::Engine& e) {
    安装数据服务(e);
    安装广告服务(e, 广告);
  });
  游戏.start(*engine);
  // Gets past the consent step and then waits until the title shows its start text, so every test
  // begins from the same screen.
  auto script = app::parse_script(testing_support::past_consent(*engine) + "expect-text UI/首页/首页/0/文本 开始修仙", "start");
  app::Driver driver(*engine, *loop, std::move(script.value()));
  while (driver.state() == app::Driver::State::Running) driver.step();
  // gtest's ASSERT macros cannot be used in a constructor, so a failed start is thrown.
  if (driver.state() == app::Driver::State::Failed) throw std::runtime_error(driver.failure());
  // The title's start handler, a frame after it shows, empties the event center.
  帧(2);
  // Installed only now, so saves written while the game starts are not in the record.
  _文件操作.夹具 = this;
  存档::单例().设置文件操作(&_文件操作);
}

// The order matters: the singletons are reset while the engine still exists, the loop goes before
// the engine it was built on, and the ad factory is cleared last so that it does not carry over
// into the next test.
主页夹具::~主页夹具() {
  重置所有单例();
  loop.reset();
  engine.reset();
  AdScript::SetSdkFactory({});
}

std::shared_ptr<玩家> 主页夹具::新生(属性 值) {
  base::Array<base::NullableString> 名称{"体质", "天赋", "魅力", "运气", "智慧", "阵法", "炼丹", "种植", "采矿", "炼器"};
  base::Dictionary<std::string, int32_t> 数值;
  // Must follow the order of 名称 exactly, as the two lists are joined by index; a swap would
  // silently give a skill the value of another.
  const int32_t 次序[] = {值.体质, 值.天赋, 值.魅力, 值.运气, 值.智慧, 值.阵法, 值.炼丹, 值.种植, 值.采矿, 值.炼器};
  for (int32_t i = 0; i < 名称.length(); ++i) 数值.add(名称[i].str(), 次序[i]);
  wj = 玩家::新建(0, base::Array<int32_t>(4), 名称, 数值);
  return wj;
}

void 主页夹具::摆牌(const std::vector<std::pair<int32_t, std::shared_ptr<场景交互单位>>>& 牌面) {
  // Replaces the whole board: 15 slots in five rows of three. Slots not named in `牌面` stay empty.
  wj->场景交互单位数组 = base::Array<std::shared_ptr<场景交互单位>>(15);
  wj->可探索 = true;
  for (const auto& [k, 牌] : 牌面) {
    wj->场景交互单位数组[k] = 牌;
    // One hostile monster or lord anywhere bars exploring; neutral monsters do not.
    if (牌->类型 == 牌类::敌对单位 || 牌->类型 == 牌类::领主) wj->可探索 = false;
  }
  // Comes after all cards are placed, since whether a card is locked depends on the others in its
  // column.
  wj->更新场景交互单位状态();
}

std::shared_ptr<场景交互单位> 主页夹具::牌(int32_t 类型, int32_t 等级) {
  auto 新 = std::make_shared<场景交互单位>(类型, 等级);
  // Other kinds are left without an item.
  if (牌类::持有道具(类型)) 新->确定道具();
  return 新;
}

std::shared_ptr<场景交互单位> 主页夹具::怪物牌(int32_t 类型, int64_t 战斗力) {
  auto 新 = std::make_shared<场景交互单位>(类型, 1);
  // The monster has to be chosen first, because the unit is initialized from it. The level,
  // multiplier and power are then set to fixed values, so the fight does not depend on the draw.
  新->选择怪物();
  新->等级 = 1;
  新->奖励倍率 = 1;
  新->单位 = std::make_shared<单位>();
  新->单位->初始化怪物单位(*新->怪物, 战斗力);
  return 新;
}

// Also moves the player to the given map, since the lord must come from the current map's
// dictionary. It takes the first lord found there; on a map without any, the card is returned with
// no lord assigned.
std::shared_ptr<场景交互单位> 主页夹具::领主牌(int32_t 地图索引) {
  wj->地图 = wj->地图字典->at(地图索引);
  const auto& 领主表 = *wj->地图->领主字典;
  auto 新 = std::make_shared<场景交互单位>(牌类::领主, 1);
  for (auto [索引, 领主] : 领主表) {
    新->领主索引 = 索引;
    新->单位 = std::make_shared<单位>();
    新->单位->初始化领主单位({索引, 领主});
    break;
  }
  return 新;
}

主页& 主页夹具::打开主页(bool 带底栏) {
  engine::World& 世界 = engine->world();
  auto* 记录器 = 世界.get(世界.create("飞行记录"))->add_component<飞行记录器>();
  记录器->记录 = &道具飞行记录;
  记录器->地图按钮 = &地图按钮记录;
  // The listeners are added before the board opens, so the events it sends while opening are
  // recorded too.
  事件::单例().添加监听事件(事件目录::道具飞行, 监听器(记录器, &飞行记录器::道具飞行));
  事件::单例().添加监听事件(事件目录::地图按钮, 监听器(记录器, &飞行记录器::地图按钮事件));
  if (带底栏) UI::单例().打开<主页底部属性>("UI/主页/主页底部属性", 2);
  UI::单例().打开<主页>("UI/主页/主页", 1);
  // The panel may take some frames to arrive and start; ten are allowed before the check below
  // decides that it did not open.
  for (int i = 0; i < 10 && !(页() && 页()->started()); ++i) 帧();
  帧(3);
  if (!页()) throw std::runtime_error("the home board did not open");
  // An error logged during opening stops the test here, with the latest message, and not later in
  // some unrelated check.
  if (engine->error_count() > 0) throw std::runtime_error("the home board failed to open: " + messages.back());
  return *页();
}

主页* 主页夹具::页() const { return UI::单例().调用<主页>("UI/主页/主页"); }

void 主页夹具::帧(int n) {
  for (int i = 0; i < n; ++i) loop->step();
}

void 主页夹具::运行(std::string_view 步骤) {
  auto script = app::parse_script(步骤, "test");
  ASSERT_TRUE(script) << script.error();
  app::Driver driver(*engine, *loop, std::move(script.value()));
  while (driver.state() == app::Driver::State::Running) driver.step();
  // An ASSERT leaves only this function; the calling test is marked as failed but goes on.
  ASSERT_NE(driver.state(), app::Driver::State::Failed) << driver.failure();
}

void 主页夹具::按下(engine::SceneObject& 按钮对象) {
  auto* 按钮 = 按钮对象.get_component<engine::Button>();
  ASSERT_NE(按钮, nullptr) << 按钮对象.name();
  // No point is returned when the button cannot be pressed, so a tap on an unreachable button
  // fails the test and is not posted blindly.
  std::optional<engine::Vec2> 点位 = engine->pointer().press_point(*按钮);
  ASSERT_TRUE(点位) << 按钮对象.name() << " cannot be pressed";
  engine::PointerInput& 指针 = engine->pointer();
  // The position is copied into the callback, which runs in the step below; press and release fall
  // in the same frame and make one tap.
  loop->post_input([&指针, at = *点位] {
    指针.press(at);
    指针.release(at);
  });
  帧();
}

void 主页夹具::点牌(int32_t k) {
  engine::SceneObject* o = 牌对象(k);
  ASSERT_NE(o, nullptr) << "no card in slot " << k;
  按下(*o);
}

void 主页夹具::点(std::string_view 按钮) {
  engine::SceneObject* o = 页()->获取对象(按钮).对象();
  ASSERT_NE(o, nullptr) << 按钮;
  按下(*o);
}

// Finds the card by its button. A slot can still hold a card that is inactive or waiting to be
// destroyed, and such a card counts as gone. Returns null if no other is left.
engine::SceneObject* 主页夹具::牌对象(int32_t k) const {
  engine::SceneObject* 格 = engine->world().get(页()->交互单位容器.at(k));
  if (!格) return nullptr;
  for (engine::ObjectRef c : 格->children()) {
    engine::SceneObject* o = engine->world().get(c);
    if (o && o->active_self() && !o->destroy_pending() && o->get_component<engine::Button>()) return o;
  }
  return nullptr;
}

std::vector<engine::SceneObject*> 主页夹具::全部(std::string_view 名称) const {
  std::vector<engine::SceneObject*> found;
  // Persistent objects are kept in a list separate from the scene's, so both have to be walked to
  // search the whole world.
  auto look = [&](engine::ObjectRef top) {
    engine->world().visit(top, [&](engine::SceneObject& o) {
      if (o.name() == 名称 && o.active_in_hierarchy() && !o.destroy_pending()) found.push_back(&o);
    });
  };
  for (engine::ObjectRef r : engine->world().scene_objects()) look(r);
  for (engine::ObjectRef r : engine->world().persistent_objects()) look(r);
  return found;
}

engine::SceneObject* 主页夹具::标签(std::string_view 名称) const {
  std::vector<engine::SceneObject*> all = 全部(名称);
  return all.empty() ? nullptr : all.front();
}

std::string 主页夹具::文字(const engine::SceneObject* o) { return o ? app::shown_text(*o).value_or("") : ""; }

std::string 主页夹具::文字(std::string_view 名称) const {
  return 文字(页()->获取对象(名称).对象());
}

engine::Vec2 主页夹具::位置(const engine::SceneObject& o) { return engine::world_position(o); }

// A save that cannot be decoded gives a text with the reason and no exception, so a comparison
// with the expected JSON fails and shows why.
std::string 主页夹具::存档JSON(size_t i) const {
  auto 读出 = 解码存档(存档记录.at(i));
  if (!读出) return "undecodable: " + 读出.error();
  auto 存档 = 读出.value();
  std::string json = 存档转JSON(*存档).value();
  // The decoded save has to be released by its caller, and only after the JSON has been made from
  // it.
  释放存档(存档);
  return json;
}

// Uses the same conversion as 存档JSON, so the two texts can be compared directly.
std::string 主页夹具::内存JSON() const { return 存档转JSON(*资源::单例().玩家存档).value(); }
