/*
 * Runs driver scripts in process against an engine with the demo started, so that tests can look
 * at the loop, the world and the driver as well as the exit status. The fixture builds engine,
 * loop and driver in that order, each on top of the ones before. A script is parsed and handed to
 * a new driver for every run, while engine and loop carry on, so a second run in one test
 * continues from the state the first left behind. Only a restart gives a fresh world.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Options.h"
#include "app/demo/DemoGame.h"
#include "app/driver/Driver.h"
#include "base/Error.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "tests/runtime/TempDir.h"

namespace {

using app::Driver;
using testing_support::TempDir;

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override { restart(); }

  // A fresh engine with the demo started.
  void restart() {
    // Torn down in the reverse of the order of construction, because the driver was built on the
    // loop and the engine, and the loop on the engine. The data directory is kept across restarts.
    driver.reset();
    loop.reset();
    engine.reset();
    engine::EngineOptions options;
    options.assets = XIUXIAN_ASSETS;
    options.data_directory = data.path();
    options.seed = 1;
    options.log_echo = engine::LogEcho::Quiet;
    options.fonts = engine::Fonts::None;
    options.strict = strict;
    auto made = engine::Engine::create(std::move(options));
    ASSERT_TRUE(made.ok()) << made.error();
    engine = std::move(made.value());
    loop = std::make_unique<engine::Loop>(*engine);
    app::DemoGame().start(*engine);
  }

  // Runs a script to its end in process; returns the exit status.
  int run(const std::string& text, std::optional<uint64_t> max_frames = std::nullopt) {
    // The new driver replaces the last one but stays in the fixture, so its failure, state and
    // step count can be read until the next run or restart.
    auto script = app::parse_script(text, "t.script");
    EXPECT_TRUE(script.ok()) << script.error();
    driver = std::make_unique<Driver>(*engine, *loop, std::move(script.value()));
    return driver->run(max_frames);
  }

  // A button with a picture to press at a place of its own.
  engine::ObjectRef add_button(const std::string& name, engine::Vec2 position, engine::ObjectRef parent = {}) {
    engine::World& world = engine->world();
    engine::ObjectRef ref = world.create(name, parent);
    engine::SceneObject& o = *world.get(ref);
    o.rect().anchored_position = position;
    o.add_component<engine::Image>(engine::SpriteLoader{});
    o.add_component<engine::Button>();
    return ref;
  }

  // Read only when restart builds the engine; setting it later in a test has no effect until
  // restart is called again.
  bool strict = false;
  TempDir data;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::Loop> loop;
  std::unique_ptr<Driver> driver;
};

TEST_F(DriverTest, PressesGoThroughThePointerAndWaitForTheirButton) {
  EXPECT_EQ(run("press 按钮\n"
                "press 稍后\n"  // appears half a second after the first press
                "expect-text 计数 稍后的按钮按到了\n"),
            app::kExitOk)
      << driver->failure();
  // The second press waited for its button: about 30 frames of 1/60 s.
  EXPECT_GE(loop->frames_run(), 31u);
  // Half a second is 30 frames, which leaves one to four for the presses themselves. The upper
  // bound shows that the second press goes in soon after its button appears and does not sit out
  // the 300-frame limit.
  EXPECT_LE(loop->frames_run(), 34u);
}

TEST_F(DriverTest, ButtonsThatCannotBePressedFailWithTheReason) {
  struct Case {
    std::string target;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"被盖住", "首页/被盖住 is covered at (540, 1280) by 首页/面纱"},
      {"禁用", "首页/禁用 is not interactable"},
      {"稍后", "首页/稍后 is inactive"},
      {"计数", "首页/计数 has no button"},
      {"没有这个", "nothing is named \"没有这个\""},
      {"text:不存在的字", "nothing is named \"text:不存在的字\""},
  };
  // Each case needs its own restart because the frame count is checked from zero: one frame for
  // the first step, then the full wait of 300, makes 301. 稍后 stays inactive throughout, since
  // nothing here presses the button that brings it up.
  for (const Case& c : cases) {
    restart();
    EXPECT_EQ(run("frames 1\npress " + c.target + "\nquit\n"), app::kExitScriptFailed) << c.target;
    EXPECT_EQ(driver->failure(), "t.script:2: press " + c.target + ": no pressable button after 300 frames: " + c.reason);
    EXPECT_EQ(loop->frames_run(), 1u + Driver::kWaitFrames);
  }
}

TEST_F(DriverTest, AnAmbiguousTargetFailsAndListsTheCandidates) {
  engine::ObjectRef group = engine->world().create("组");
  add_button("同名", {0, -800}, group);
  add_button("同名", {300, -800}, group);
  // Both buttons have the same full path, so no longer name could tell them apart; a zero-based
  // sibling index such as #1 can.
  EXPECT_EQ(run("press 同名\n"), app::kExitScriptFailed);
  EXPECT_EQ(driver->failure(), "t.script:1: press 同名: 2 buttons match: 组/同名, 组/同名");
  EXPECT_EQ(run("press 组/#1\n"), app::kExitOk) << driver->failure();  // the second one, by index
  // Only texts that are shown count: the hidden button's label is not a candidate.
  EXPECT_EQ(run("expect-text 文本 按一下\n"), app::kExitScriptFailed);
  EXPECT_EQ(driver->failure(),
            "t.script:1: expect-text 文本 按一下: 3 texts match: 首页/按钮/文本, 首页/禁用/文本, 首页/被盖住/文本");
}

TEST_F(DriverTest, ATextThatDiffersFailsWithWhatItShows) {
  EXPECT_EQ(run("frames 1\nexpect-text 计数 按了9次\n"), app::kExitScriptFailed);
  EXPECT_EQ(driver->failure(), "t.script:2: expect-text 计数 按了9次: 首页/计数 shows \"按了0次\", expected \"按了9次\"");
}

TEST_F(DriverTest, SecondsStepGameTimeAndFramesCanCapTheRun) {
  EXPECT_EQ(run("seconds 1\n"), app::kExitOk);
  EXPECT_EQ(loop->frames_run(), 60u);
  EXPECT_NEAR(engine->world().time(), 1.0, 1e-9);
  // The cap of 100 ends the run inside the 1000-frame step. The press of a missing name is never
  // reached, which is why the status is still kExitOk.
  EXPECT_EQ(run("frames 1000\npress 没有这个\n", 100), app::kExitOk);
  EXPECT_EQ(loop->frames_run(), 100u);
}

TEST_F(DriverTest, AGameThatQuitsEndsTheScriptWithItsStatus) {
  engine::ObjectRef quit = add_button("退出", {0, -800});
  engine::find_widget<engine::Button>(*engine->world().get(quit))->on_click().add([this] { engine->quit(0); });
  // The second step would fail if it ran, as the counter does not show that text. The press that
  // quits still counts as a finished step, hence one step done.
  EXPECT_EQ(run("press 退出\nexpect-text 计数 never reached\n"), app::kExitOk);
  EXPECT_EQ(driver->state(), Driver::State::Ended);
  EXPECT_EQ(driver->steps_done(), 1u);
}

TEST_F(DriverTest, TypeReplacesWhatAFieldHoldsThroughTheTextInputPath) {
  engine::World& world = engine->world();
  engine::SceneObject& o = *world.get(world.create("礼包码输入框"));
  o.rect().anchored_position = {0, -800};
  o.add_component<engine::Image>(engine::SpriteLoader{});
  auto* field = o.add_component<engine::InputField>();
  field->set_text("请输入正确的礼包码");
  std::vector<std::string> ended;
  field->on_end_edit().add([&](const std::string& s) { ended.push_back(s); });

  // The trailing space is typed; a control character is dropped as the keyboard's would be.
  EXPECT_EQ(run("type 礼包码输入框 kw\\u0001pt351 \n"), app::kExitOk) << driver->failure();
  // The old text is gone as a whole, so typing replaces the content and does not append to it.
  EXPECT_EQ(field->text(), "kwpt351 ");
  EXPECT_TRUE(field->focused()) << "typing leaves the field focused, as a person's typing does";
  EXPECT_EQ(run("type 礼包码输入框 \npress 按钮\n"), app::kExitOk) << driver->failure();
  EXPECT_EQ(field->text(), "") << "typing nothing over the selection empties the field";
  // Exactly one entry: neither the first typing nor typing again into the focused field ended the
  // edit, or "kwpt351 " would be listed before the empty text.
  EXPECT_EQ(ended, std::vector<std::string>{""}) << "a press elsewhere ends the editing";

  field->set_character_limit(4);
  EXPECT_EQ(run("type 礼包码输入框 " + std::string(10000, 'x') + "\n"), app::kExitOk) << driver->failure();
  EXPECT_EQ(field->text(), "xxxx") << "the field's limit applies to typing";

  // A field that cannot be pressed fails, naming the target; a button is not a field.
  field->set_interactable(false);
  // Typing has to press the field first, so it waits for a pressable field as a press waits for
  // its button, and gives up after the same 300 frames.
  EXPECT_EQ(run("type 礼包码输入框 a\n"), app::kExitScriptFailed);
  EXPECT_EQ(driver->failure(),
            "t.script:1: type 礼包码输入框 a: no input field named \"礼包码输入框\" could be pressed after 300 frames");
  EXPECT_EQ(run("type 按钮 a\n"), app::kExitScriptFailed);
}

// Raises a data error from its first update on, to show how a strict engine reacts.
struct Broken : engine::Component {
  void update() override { throw base::DataError("bad row"); }
};

TEST_F(DriverTest, UnderStrictADataErrorEndsTheScriptWithStatusThree) {
  // SetUp has already built an engine that is not strict, so it must be replaced before the
  // component is added.
  strict = true;
  restart();
  engine->world().get(engine->world().create("坏"))->add_component<Broken>();
  EXPECT_EQ(run("frames 10\nquit\n"), app::kExitStrict);
  // The frame in which the error was thrown is counted, and the other nine of the step are not
  // run.
  EXPECT_EQ(loop->frames_run(), 1u);
}

}  // namespace
