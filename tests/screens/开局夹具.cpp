/*
 * Boots a whole game for one test and drives it with scripts. start_game clears the last game,
 * builds an engine and a loop over it, installs the services and, unless told to stop at the
 * consent scene, plays on to the title through run. run and run_failing each step a fresh driver
 * until it leaves the Running state. They and the lookups use the engine, so start_game must come
 * first.
 */
#include "开局夹具.h"

#include "ads/AdScript.h"
#include "ads/安装广告服务.h"
#include "app/driver/Driver.h"
#include "app/driver/Script.h"
#include "app/driver/WidgetAccess.h"
#include "base/CivilTime.h"
#include "data/安装数据服务.h"
#include "engine/sdl/OffscreenPresentation.h"
#include "framework/单例重置.h"
#include "framework/修仙游戏.h"
#include "screens/开局安装.h"
#include "tests/support/EngineHarness.h"

开局夹具::~开局夹具() { stop_game(); }

// Runs before the first start too, when both pointers are null and the resets do nothing. The loop
// is built on the engine, so it goes first.
void 开局夹具::stop_game() {
  重置所有单例();
  loop.reset();
  engine.reset();
  AdScript::SetSdkFactory({});
}

void 开局夹具::start_game(Start how) {
  stop_game();
  engine::EngineOptions options = testing_support::engine_options(
      assets.empty() ? std::string(XIUXIAN_ASSETS) : assets, data.path(), how.seed, "2024-05-01 13:05:09");
  if (how.draws) options.presentation = std::make_unique<engine::OffscreenPresentation>();
  engine = testing_support::boot_engine(std::move(options), &messages);
  loop = std::make_unique<engine::Loop>(*engine);

  修仙游戏 游戏;
  SimulatedAdMode ads = how.ads;
  游戏.安装([ads](engine::Engine& e) {
    安装数据服务(e);
    安装广告服务(e, ads);
    安装开局(e);
  });
  游戏.start(*engine);
  if (how.at_consent) return;
  run(testing_support::past_consent(*engine) + "expect-text UI/首页/首页/0/文本 开始修仙");
}

namespace {

app::Script parse(std::string_view steps) {
  auto script = app::parse_script(steps, "test");
  // Throws because gtest's ASSERT macros need a function that returns void.
  if (!script) throw std::runtime_error(script.error());
  return std::move(script.value());
}

}  // namespace

void 开局夹具::run(std::string_view steps) {
  app::Driver driver(*engine, *loop, parse(steps));
  while (driver.state() == app::Driver::State::Running) driver.step();
  ASSERT_NE(driver.state(), app::Driver::State::Failed) << driver.failure();
  // An exact match: with expected_errors at 2, a single error fails as well.
  ASSERT_EQ(engine->error_count(), expected_errors) << "data errors; the last messages:\n"
                                       << (messages.empty() ? "" : messages.back());
}

std::string 开局夹具::run_failing(std::string_view steps) {
  app::Driver driver(*engine, *loop, parse(steps));
  while (driver.state() == app::Driver::State::Running) driver.step();
  EXPECT_EQ(driver.state(), app::Driver::State::Failed);
  return driver.failure();
}

engine::SceneObject* 开局夹具::find(std::string_view name) const {
  engine::SceneObject* found = nullptr;
  auto look = [&](engine::ObjectRef top) {
    engine->world().visit(top, [&](engine::SceneObject& o) {
      // The visit goes on after a match, so the check on found keeps the first; scene objects win
      // over persistent ones.
      if (!found && o.name() == name && o.active_in_hierarchy() && !o.destroy_pending()) found = &o;
    });
  };
  for (engine::ObjectRef r : engine->world().scene_objects()) look(r);
  for (engine::ObjectRef r : engine->world().persistent_objects()) look(r);
  return found;
}

std::string 开局夹具::text(std::string_view name) const {
  engine::SceneObject* o = find(name);
  if (!o) return {};
  return app::shown_text(*o).value_or("");
}
