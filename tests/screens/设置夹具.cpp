/*
 * Runs the real game in process for tests of the settings screen. Each start tears down the
 * previous run, boots a new engine on the same data directory, installs the services and screens,
 * and goes through the consent scene to the title. Tests then act through driver scripts or input
 * posted to the loop, and read the widgets back from the open panel. The current life in wj and
 * the events recorded in seen are shared by the helpers, and wj stays empty until a life is begun.
 */
#include "设置夹具.h"

#include "ads/AdScript.h"
#include "ads/安装广告服务.h"
#include "app/driver/Driver.h"
#include "app/driver/Script.h"
#include "app/driver/TargetFinder.h"
#include "app/driver/WidgetAccess.h"
#include "base/CivilTime.h"
#include "data/存档.h"
#include "data/安装数据服务.h"
#include "data/资源.h"
#include "engine/sdl/OffscreenPresentation.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Placement.h"
#include "engine/ui/Slider.h"
#include "framework/单例重置.h"
#include "framework/修仙游戏.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "screens/开局安装.h"
#include "screens/转世安装.h"
#include "tests/support/EngineHarness.h"

设置夹具::~设置夹具() { stop_game(); }

void 设置夹具::SetUp() { start_game(); }

// Also runs before the first start, when there is nothing to release. The life and the singletons
// go while the engine still exists, and the loop, built on the engine, goes before it.
void 设置夹具::stop_game() {
  wj.reset();
  重置所有单例();
  loop.reset();
  engine.reset();
  AdScript::SetSdkFactory({});
}

void 设置夹具::start_game(std::string_view now, bool draws) {
  stop_game();
  messages.clear();
  engine::EngineOptions options = testing_support::engine_options(XIUXIAN_ASSETS, data.path(), 7, now);
  if (draws) options.presentation = std::make_unique<engine::OffscreenPresentation>();
  engine = testing_support::boot_engine(std::move(options), &messages);
  loop = std::make_unique<engine::Loop>(*engine);

  修仙游戏 游戏;
  游戏.安装([](engine::Engine& e) {
    安装数据服务(e);
    安装广告服务(e, SimulatedAdMode::Fill);
    安装开局(e);
    安装转世(e);
  });
  游戏.start(*engine);
  run(testing_support::past_consent(*engine) + "expect-text UI/首页/首页/1/文本 转世轮回\nframes 2");
  // Registered only now because reaching the title empties the event center; listeners added
  // earlier would be lost.
  seen = std::make_shared<所见>();
  seen->世界 = &engine->world();
  事件::单例().添加监听事件(事件目录::道具飞行, 监听器(seen, &所见::飞));
  事件::单例().添加监听事件(事件目录::更新灵石, 监听器(seen, &所见::灵石));
}

void 设置夹具::所见::飞(engine::ObjectRef o, std::string 目标) {
  engine::SceneObject* 标签 = 世界->get(o);
  // Records entries such as "财富:紫云芝×50"; a label that no longer exists is recorded as "?".
  飞行.push_back(目标 + ":" + (标签 ? app::shown_text(*标签).value_or("") : "?"));
}

void 设置夹具::begin_life_and_open() {
  run("press UI/首页/首页/0\nframes 3\npress 开始\nframes 4");
  wj = 资源::单例().玩家;
  ASSERT_TRUE(wj);
  open_settings();
}

void 设置夹具::open_settings() {
  run("press 按钮栏/设置\nframes 3");
  ASSERT_TRUE(settings());
}

void 设置夹具::run(std::string_view steps) {
  auto script = app::parse_script(steps, "test");
  // A failed ASSERT returns from this helper only; the calling test carries on with its next
  // statement.
  ASSERT_TRUE(script) << script.error();
  app::Driver driver(*engine, *loop, std::move(script.value()));
  while (driver.state() == app::Driver::State::Running) driver.step();
  ASSERT_NE(driver.state(), app::Driver::State::Failed) << driver.failure();
  // The count is the engine's, not this script's, so an error raised between two runs fails the
  // later one.
  ASSERT_EQ(engine->error_count(), 0u) << "data errors; the last message: " << (messages.empty() ? "" : messages.back());
}

std::string 设置夹具::run_expecting_failure(std::string_view steps) {
  auto script = app::parse_script(steps, "test");
  // A script that does not parse counts as a failure too, and its parse error is what comes back.
  if (!script) return script.error();
  app::Driver driver(*engine, *loop, std::move(script.value()));
  while (driver.state() == app::Driver::State::Running) driver.step();
  return driver.state() == app::Driver::State::Failed ? driver.failure() : std::string();
}

void 设置夹具::frames(int n) {
  for (int i = 0; i < n; ++i) loop->step();
}

void 设置夹具::drag_slider(std::string_view name, float fraction) {
  设置* 面 = settings();
  ASSERT_TRUE(面);
  engine::SceneObject* 条 = 面->获取对象(name).对象();
  ASSERT_TRUE(条);
  // The track is the handle's parent, inset from the slider's ends.
  engine::SceneObject* 轨道 = 条->find_child("滑块区");
  ASSERT_TRUE(轨道);
  const engine::Rect r = engine::screen_rect(*轨道);
  // For a track at x 100 and 200 wide, a fraction of 0.7 presses at x 240. No movement follows:
  // the release is at the same point.
  const engine::Vec2 at{r.x + r.width * fraction, r.y + r.height / 2};
  engine::PointerInput& input = engine->pointer();
  loop->post_input([&input, at] {
    input.press(at);
    input.release(at);
  });
  frames(2);
}

void 设置夹具::set_clock(std::string_view when) {
  std::optional<base::CivilTime> t = base::parse_civil_time(when);
  ASSERT_TRUE(t) << when;
  // Time runs on from the new start, so countdowns keep ticking after the jump.
  engine->clock().fix_start(*t);
}

std::string 设置夹具::text(std::string_view name) const {
  设置* 面 = settings();
  engine::SceneObject* o = 面 ? 面->获取对象(name).对象() : nullptr;
  // A closed screen, a missing object and an empty label all give "", so expecting "" does not
  // prove the widget is there.
  return o ? app::shown_text(*o).value_or("") : std::string();
}

std::string 设置夹具::code_box() const {
  设置* 面 = settings();
  engine::InputField* f = 面 ? 面->获取组件<engine::InputField>("礼包码输入框") : nullptr;
  return f ? f->display_text() : std::string("(no box)");
}

float 设置夹具::slider(std::string_view name) const {
  设置* 面 = settings();
  engine::Slider* s = 面 ? 面->获取组件<engine::Slider>(name) : nullptr;
  // No volume is negative, so -1 tells a missing slider from one at zero.
  return s ? s->value() : -1.0f;
}

bool 设置夹具::pressable(std::string_view target) const {
  return !app::find_pressable(engine->world(), engine->pointer(), target).empty();
}

int64_t 设置夹具::held(int32_t item) const {
  const auto* r = wj && wj->背包 ? wj->背包->find(item) : nullptr;
  return r && *r ? (*r)->数量 : 0;
}

std::shared_ptr<存档数据> 设置夹具::read_file() const { return 存档::单例().读取数据存档(); }
