/*
 * Runs the game up to its title for tests of dialogs and save slots, then lets them act by script,
 * by bare frames or by direct calls. start_game must come first, since the rest works on its
 * engine, loop and singletons. new_life makes a life without the creation screen, and save and
 * read_file go through the store to the disk. The finders and dialog readers look at the live
 * objects and give null or empty results when nothing matches.
 */
#include "弹框夹具.h"

#include "ads/AdScript.h"
#include "ads/安装广告服务.h"
#include "app/driver/Driver.h"
#include "app/driver/Script.h"
#include "app/driver/WidgetAccess.h"
#include "base/CivilTime.h"
#include "data/存档.h"
#include "data/安装数据服务.h"
#include "data/资源.h"
#include "engine/sdl/OffscreenPresentation.h"
#include "framework/单例重置.h"
#include "framework/修仙游戏.h"
#include "screens/弹框.h"
#include "screens/开局安装.h"
#include "screens/转世安装.h"
#include "tests/support/EngineHarness.h"

弹框夹具::~弹框夹具() { stop_game(); }

void 弹框夹具::stop_game() {
  重置所有单例();
  loop.reset();
  engine.reset();
  AdScript::SetSdkFactory({});
}

void 弹框夹具::start_game(SimulatedAdMode ads, bool draws) {
  stop_game();
  // The same seed and clock at every start, so a test that starts several games gets the same
  // conditions in each.
  engine::EngineOptions options =
      testing_support::engine_options(XIUXIAN_ASSETS, data.path(), 7, "2024-05-01 13:05:09");
  if (draws) options.presentation = std::make_unique<engine::OffscreenPresentation>();
  engine = testing_support::boot_engine(std::move(options), &messages);
  loop = std::make_unique<engine::Loop>(*engine);

  修仙游戏 游戏;
  游戏.安装([ads](engine::Engine& e) {
    安装数据服务(e);
    安装广告服务(e, ads);
    安装开局(e);
    安装转世(e);
  });
  游戏.start(*engine);
  // Two frames more: the title's start handler has run.
  run(testing_support::past_consent(*engine) + "expect-text UI/首页/首页/1/文本 转世轮回\nframes 2");
}

void 弹框夹具::run(std::string_view steps) {
  auto script = app::parse_script(steps, "test");
  // A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_TRUE(script) << script.error();
  app::Driver driver(*engine, *loop, std::move(script.value()));
  while (driver.state() == app::Driver::State::Running) driver.step();
  ASSERT_NE(driver.state(), app::Driver::State::Failed) << driver.failure();
  ASSERT_EQ(engine->error_count(), 0u) << "data errors; the last message: " << (messages.empty() ? "" : messages.back());
}

std::string 弹框夹具::run_expecting_failure(std::string_view steps) {
  auto script = app::parse_script(steps, "test");
  // A script that does not parse counts as the failure too; an empty result means that every step
  // passed.
  if (!script) return script.error();
  app::Driver driver(*engine, *loop, std::move(script.value()));
  while (driver.state() == app::Driver::State::Running) driver.step();
  return driver.state() == app::Driver::State::Failed ? driver.failure() : std::string();
}

// Steps the loop without a driver, so data errors raised here show up only at the next run().
void 弹框夹具::frames(int n) {
  for (int i = 0; i < n; ++i) loop->step();
}

std::shared_ptr<玩家> 弹框夹具::new_life(int32_t 属性值) {
  base::Array<base::NullableString> 名称{"体质", "天赋", "魅力", "运气", "智慧", "阵法", "炼丹", "种植", "采矿", "炼器"};
  base::Dictionary<std::string, int32_t> 数值;
  for (const base::NullableString& 名 : 名称) 数值.add(名.str(), 属性值);
  // The new life becomes the one being played; a test that wants an earlier life back sets 玩家
  // itself.
  std::shared_ptr<玩家> 新 = 玩家::新建(0, base::Array<int32_t>(4), 名称, 数值);
  // Slots are keyed by the start time in whole seconds. These frames move the clock on, so that
  // the next life gets a key of its own.
  frames(61);
  return 新;
}

void 弹框夹具::save() { 存档::单例().存储数据存档(); }

std::shared_ptr<存档数据> 弹框夹具::read_file() const { return 存档::单例().读取数据存档(); }

std::vector<std::string> 弹框夹具::keys_of(const 存档数据& 存档) {
  std::vector<std::string> 键;
  for (const auto& [k, v] : *存档.存档字典) 键.push_back(k);
  return 键;
}

// The slots in memory, not in the file: after a life ends on a full disk its key is gone here,
// while read_file() still has it.
std::vector<std::string> 弹框夹具::slot_keys() const { return keys_of(*资源::单例().玩家存档); }

std::vector<engine::SceneObject*> 弹框夹具::find_all(std::string_view name) const {
  std::vector<engine::SceneObject*> found;
  auto look = [&](engine::ObjectRef top) {
    engine->world().visit(top, [&](engine::SceneObject& o) {
      // An object waiting to be destroyed can still be in the tree, so it is skipped to count as
      // gone.
      if (o.name() == name && o.active_in_hierarchy() && !o.destroy_pending()) found.push_back(&o);
    });
  };
  for (engine::ObjectRef r : engine->world().scene_objects()) look(r);
  for (engine::ObjectRef r : engine->world().persistent_objects()) look(r);
  return found;
}

engine::SceneObject* 弹框夹具::find(std::string_view name) const {
  std::vector<engine::SceneObject*> all = find_all(name);
  return all.empty() ? nullptr : all.front();
}

std::string 弹框夹具::text_of(const engine::SceneObject& o) { return app::shown_text(o).value_or(""); }

std::string 弹框夹具::text(std::string_view name) const {
  engine::SceneObject* o = find(name);
  return o ? text_of(*o) : std::string();
}

std::string 弹框夹具::dialog_text(std::string_view name) const {
  弹框* 框 = panel<弹框>(弹框::路径);
  // Looks inside the dialog only, so an object of the same name on another panel cannot answer.
  engine::SceneObject* o = 框 ? 框->获取对象(name).对象() : nullptr;
  return o ? text_of(*o) : std::string();
}

std::vector<std::string> 弹框夹具::dialog_buttons() const {
  std::vector<std::string> labels;
  弹框* 框 = panel<弹框>(弹框::路径);
  engine::SceneObject* 区 = 框 ? 框->获取对象("按钮").对象() : nullptr;
  if (!区) return labels;
  for (engine::ObjectRef c : 区->children()) {
    engine::SceneObject* 钮 = engine->world().get(c);
    if (!钮 || 钮->destroy_pending()) continue;
    // The label is the child named Text; the one named 文本 holds a side note such as 寿命+100年 and is
    // not read.
    engine::SceneObject* 字 = 钮->find_child("Text");
    // A button without a label still takes its place in the list, so the count stays true.
    labels.push_back(字 ? text_of(*字) : "?");
  }
  return labels;
}
