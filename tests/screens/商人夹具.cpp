/*
 * Boots an engine over a fresh data directory, starts the game, walks it to the title and makes a
 * new life, so that each test begins from the same state. Tests then push the game forward with
 * run or frames, which step the same loop, and look at the result through find_all and the helpers
 * built on it. The listeners attached at the end of SetUp write into the shared counts. Teardown
 * releases the life and the singletons while the engine still exists.
 */
#include "商人夹具.h"

#include "app/driver/Driver.h"
#include "app/driver/Script.h"
#include "app/driver/WidgetAccess.h"
#include "base/CivilTime.h"
#include "data/安装数据服务.h"
#include "data/资源.h"
#include "engine/sdl/OffscreenPresentation.h"
#include "framework/单例重置.h"
#include "framework/修仙游戏.h"
#include "framework/方法.h"
#include "framework/方法_序列化.h"
#include "tests/support/EngineHarness.h"

商人夹具::~商人夹具() { stop_game(); }

void 商人夹具::stop_game() {
  // The order matters: the loop was built on a reference to the engine, so it goes before it. Left
  // to member destruction, the loop and engine would go before the life.
  wj.reset();
  重置所有单例();
  loop.reset();
  engine.reset();
}

void 商人夹具::SetUp() {
  engine::EngineOptions options =
      testing_support::engine_options(XIUXIAN_ASSETS, data.path(), 11, "2024-05-01 13:05:09");
  // Must be set before the options are moved into boot_engine.
  if (draws()) options.presentation = std::make_unique<engine::OffscreenPresentation>();
  engine = testing_support::boot_engine(std::move(options), &messages);
  loop = std::make_unique<engine::Loop>(*engine);

  修仙游戏 游戏;
  游戏.安装([](engine::Engine& e) { 安装数据服务(e); });
  游戏.start(*engine);
  run(testing_support::past_consent(*engine) + "expect-text UI/首页/首页/1/文本 转世轮回");
  // The title empties the event center when it starts, which may be a frame after it shows.
  frames(3);

  base::Array<base::NullableString> 名称{"体质", "天赋", "魅力", "运气", "智慧", "阵法", "炼丹", "种植", "采矿", "炼器"};
  base::Dictionary<std::string, int32_t> 数值;
  for (const base::NullableString& 名 : 名称) 数值.add(名.str(), 50);
  wj = 玩家::新建(0, base::Array<int32_t>(4), 名称, 数值);
  ASSERT_TRUE(wj);

  // Set before the listeners are added, since 飞行 looks its object up through this pointer.
  counts->世界 = &engine->world();
  事件& 中心 = 事件::单例();
  中心.添加监听事件(事件目录::更新灵石, 监听器(counts, &计数::灵石));
  中心.添加监听事件(事件目录::更新地图, 监听器(counts, &计数::地图));
  中心.添加监听事件(事件目录::道具飞行, 监听器(counts, &计数::飞行));
}

// Reads the text while the event is handled, because the label may be gone by the time a test
// looks. An object that no longer resolves is recorded as "?", keeping both lists the same length.
void 商人夹具::计数::飞行(engine::ObjectRef o, std::string 目标) {
  飞行目标.push_back(目标);
  engine::SceneObject* 标签 = 世界->get(o);
  飞行文字.push_back(标签 ? text_of(*标签) : "?");
}

void 商人夹具::run(std::string_view steps) {
  auto script = app::parse_script(steps, "test");
  // A fatal assertion returns from run only; a caller that must stop checks HasFatalFailure
  // itself.
  ASSERT_TRUE(script) << script.error();
  app::Driver driver(*engine, *loop, std::move(script.value()));
  while (driver.state() == app::Driver::State::Running) driver.step();
  ASSERT_NE(driver.state(), app::Driver::State::Failed) << driver.failure();
  ASSERT_EQ(engine->error_count(), 0u) << "data errors; the last message: " << (messages.empty() ? "" : messages.back());
}

void 商人夹具::frames(int n) {
  for (int i = 0; i < n; ++i) loop->step();
}

std::shared_ptr<场景交互单位> 商人夹具::merchant_card(const std::vector<int32_t>& items) {
  auto 牌 = std::make_shared<场景交互单位>(牌类::商人, 1);
  牌->商人背包 = std::make_shared<base::List<std::shared_ptr<道具>>>();
  // Deep copies, so changes to the stock stay out of the shared table.
  for (int32_t k : items) 牌->商人背包->add(方法::深拷贝(资源::单例().道具索引字典.at(k)));
  return 牌;
}

// A negative subtype matches any: first_item(2) looks at kind alone, first_item(3, 4) also needs
// 类型 4. When nothing fits, the test is marked failed but continues with key 0.
int32_t 商人夹具::first_item(int32_t kind, int32_t subtype) {
  const auto& 背包 = *资源::单例().玩家->背包;
  for (const auto& [k, r] : 资源::单例().道具索引字典)
    if (r->种类 == kind && (subtype < 0 || r->类型 == subtype) && !背包.contains(k)) return k;
  ADD_FAILURE() << "no item of kind " << kind;
  return 0;
}

std::vector<engine::SceneObject*> 商人夹具::find_all(std::string_view name) const {
  std::vector<engine::SceneObject*> found;
  auto look = [&](engine::ObjectRef top) {
    engine->world().visit(top, [&](engine::SceneObject& o) {
      if (o.name() == name && o.active_in_hierarchy() && !o.destroy_pending()) found.push_back(&o);
    });
  };
  // Scene objects come before persistent ones, which decides what find returns when a name occurs
  // in both.
  for (engine::ObjectRef r : engine->world().scene_objects()) look(r);
  for (engine::ObjectRef r : engine->world().persistent_objects()) look(r);
  return found;
}

engine::SceneObject* 商人夹具::find(std::string_view name) const {
  std::vector<engine::SceneObject*> all = find_all(name);
  return all.empty() ? nullptr : all.front();
}

std::vector<engine::SceneObject*> 商人夹具::children_of(std::string_view name) const {
  std::vector<engine::SceneObject*> live;
  engine::SceneObject* o = find(name);
  if (!o) return live;
  for (engine::ObjectRef c : o->children()) {
    engine::SceneObject* child = engine->world().get(c);
    // Inactive children are kept, unlike in find_all, so positions still match the rows.
    if (child && !child->destroy_pending()) live.push_back(child);
  }
  return live;
}

std::string 商人夹具::text_of(const engine::SceneObject& o) { return app::shown_text(o).value_or(""); }
