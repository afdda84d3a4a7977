/*
 * Steps a headless engine, with a fixed start time, through single frames and checks what happens
 * in each and in which order. The fixture builds the engine on temporary asset and data
 * directories and collects its log messages, while small components append words to string
 * vectors, so that a whole frame can be compared at once. Further tests cover errors, quitting,
 * scene changes and the data directory. Some depend on lifetime: an engine must be gone before its
 * last writes can be read back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/DirectoryLock.h"
#include "base/Error.h"
#include "engine/runtime/Loop.h"
#include "engine/ui/ContentSizeFitter.h"
#include "tests/runtime/TempDir.h"

namespace {

using engine::Engine;
using engine::Loop;
using engine::ObjectRef;
using testing_support::TempDir;

class LoopTest : public ::testing::Test {
 protected:
  // The fixed start makes log times depend only on the frames run. The listener captures this, so
  // the returned engine must be destroyed before the fixture, as a local of the test body is.
  // Messages logged inside Engine::create come before the listener and are not collected.
  std::unique_ptr<Engine> make(bool strict = false) {
    engine::EngineOptions options;
    options.assets = assets.path();
    options.data_directory = data.path();
    options.seed = 5;
    options.now = base::parse_civil_time("2024-05-01 12:00:00");
    options.strict = strict;
    options.log_echo = engine::LogEcho::Quiet;
    options.fonts = engine::Fonts::None;
    auto made = Engine::create(std::move(options));
    EXPECT_TRUE(made.ok()) << made.error();
    std::unique_ptr<Engine> e = std::move(made.value());
    e->log().set_listener([this](engine::LogLevel, std::string_view message, std::string_view line) {
      messages.emplace_back(message);
      lines.emplace_back(line);
    });
    return e;
  }

  TempDir assets, data;
  std::vector<std::string> messages, lines;
};

// Writes its steps into whichever vector log points to at that moment. The pointer starts out null
// and is used unchecked, so it must be set before the first step.
struct Recorder : engine::Component {
  std::vector<std::string>* log = nullptr;
  ObjectRef victim;
  std::function<void()> on_update;
  void start() override {
    log->push_back("start");
    start_routine(wait_a_frame());
  }
  void update() override {
    log->push_back("update");
    // Only asks for the destruction: in the frame test, on_destroy of the victim comes after the
    // routines and the asset callback of the same frame.
    if (victim) world().destroy(victim);
    if (on_update) on_update();
  }
  // log is read after the wait, not before it. Started in frame 1 while log points to `first`, the
  // routine writes "routine" into the vector that was set for frame 2.
  engine::Routine wait_a_frame() {
    co_await engine::next_frame();
    log->push_back("routine");
  }
};

// Asks the layout for a width, and notes that the layout pass asked.
struct LayoutProbe : engine::Widget {
  std::vector<std::string>* log = nullptr;
  LayoutProbe() : engine::Widget(engine::kRoleLayoutSource) {}
  // Noted for axis 0 only, so a pass that asks about both axes adds one entry, not two.
  bool layout_sizes(int axis, engine::LayoutContext&, engine::LayoutSizes& out) override {
    if (log && axis == 0) log->push_back("layout");
    out.preferred = 10;
    return true;
  }
};

struct Farewell : engine::Component {
  std::vector<std::string>* log = nullptr;
  void on_destroy() override { log->push_back("destroyed"); }
};

TEST_F(LoopTest, AFrameRunsItsPhasesInOrder) {
  assets.write("UI/面板.ui", "object 面板\n");
  std::unique_ptr<Engine> e = make();
  Loop loop(*e);
  engine::World& world = e->world();
  std::vector<std::string> log;

  // Frame 1: a component starts and waits a frame in a routine; an asset is asked for.
  auto* asker = world.get(world.create("asker"))->add_component<engine::Component>();
  std::vector<std::string> first;
  auto* recorder = world.get(world.create("recorder"))->add_component<Recorder>();
  recorder->log = &first;
  loop.step();
  EXPECT_EQ(first, (std::vector<std::string>{"start", "update"}));
  e->assets().request("UI/面板", *asker, [&](const engine::AssetPtr&) { log.push_back("loaded"); });

  // Frame 2 sees every phase once.
  recorder->log = &log;
  ObjectRef victim = world.create("victim");
  world.get(victim)->add_component<Farewell>()->log = &log;
  recorder->victim = victim;
  // Created after frame 1, so its start and first update both fall in frame 2. Its own steps go to
  // late_log; on_update puts a single mark in the shared log, to place it after the recorder's
  // update.
  auto* late = world.get(world.create("late"))->add_component<Recorder>();
  std::vector<std::string> late_log;
  late->log = &late_log;
  late->on_update = [&] { log.push_back("late update"); };
  e->main_thread().post([&] { log.push_back("queue"); });
  loop.post_input([&] { log.push_back("input"); });
  engine::SceneObject& fitted = *world.get(world.create("fitted"));
  fitted.add_component<engine::ContentSizeFitter>()->set_fit(0, engine::FitMode::PreferredSize);
  fitted.add_component<LayoutProbe>()->log = &log;
  late_log.clear();
  loop.step();
  EXPECT_EQ(log, (std::vector<std::string>{"queue", "input", "update", "late update", "routine", "loaded",
                                           "destroyed", "layout"}));
  EXPECT_EQ(late_log, (std::vector<std::string>{"start", "update"}));
  EXPECT_EQ(world.get(victim), nullptr);
  // The frame lasts a nominal 1/60 s, not the time the step really took.
  EXPECT_DOUBLE_EQ(e->last_frame_duration(), 1.0 / 60);
}

struct Failing : engine::Component {
  void update() override { throw base::DataError("xml/道具 row 12: bad"); }
};
struct Counter : engine::Component {
  int count = 0;
  void update() override { ++count; }
};

TEST_F(LoopTest, DataErrorsAreLoggedWithContextAndTheGameGoesOn) {
  std::unique_ptr<Engine> e = make();
  Loop loop(*e);
  e->world().get(e->world().create("坏"))->add_component<Failing>();
  auto* counter = e->world().get(e->world().create("好"))->add_component<Counter>();
  // Running out of frames gives status 0 even though errors were logged. Three frames with one
  // throw each make three errors, and the counter still reaches 3, so a throw does not keep other
  // components from updating.
  EXPECT_EQ(loop.run(3), 0);
  EXPECT_EQ(counter->count, 3);
  EXPECT_EQ(e->error_count(), 3u);
  EXPECT_EQ(messages.back(), "update of 坏: xml/道具 row 12: bad");
  EXPECT_FALSE(e->quit_requested());
}

TEST_F(LoopTest, UnderStrictADataErrorEndsTheRunWithStatusThree) {
  std::unique_ptr<Engine> e = make(/*strict=*/true);
  Loop loop(*e);
  e->world().get(e->world().create("坏"))->add_component<Failing>();
  EXPECT_EQ(loop.run(100), engine::kExitStrictError);
  EXPECT_EQ(loop.frames_run(), 1u);
}

TEST_F(LoopTest, QuitEndsTheRunAfterTheFrame) {
  std::unique_ptr<Engine> e = make();
  Loop loop(*e);
  auto* counter = e->world().get(e->world().create("计数"))->add_component<Counter>();
  e->main_thread().post([&] {});
  std::vector<std::string> log;
  auto* recorder = e->world().get(e->world().create("r"))->add_component<Recorder>();
  recorder->log = &log;
  // The counter updates before the recorder: in frame 3 the count goes from 2 to 3 and this check
  // sees it at once. In the opposite order the recorder would first see 3 in frame 4, and
  // frames_run() would be 4.
  recorder->on_update = [&] {
    if (counter->count == 3) e->quit(4);
  };
  EXPECT_EQ(loop.run(100), 4);
  EXPECT_EQ(loop.frames_run(), 3u);
  e->quit(0);  // the first request stands
  EXPECT_EQ(e->exit_status(), 4);
}

TEST_F(LoopTest, ASceneLoadReplacesTheSceneInALaterFrame) {
  std::unique_ptr<Engine> e = make();
  Loop loop(*e);
  engine::World& world = e->world();
  e->scenes().add("场景1", [](Engine& en) { en.world().create("同意"); });
  e->scenes().add("首页", [](Engine& en) { en.world().create("启动"); });
  e->scenes().load_now("场景1");
  ObjectRef kept = world.create("方法");
  world.keep_across_scenes(kept);
  // An unknown name throws at the call itself, not in the later frame that does the loading.
  EXPECT_THROW(e->scenes().load("没有"), base::DataError);

  engine::Signal done = e->scenes().load("首页");
  // The count is 1, not 2, because the kept object is not listed among the scene's objects.
  EXPECT_EQ(world.scene_objects().size(), 1u);  // still the first scene
  EXPECT_FALSE(done.fired());
  loop.step();
  EXPECT_TRUE(done.fired());
  EXPECT_EQ(e->scenes().current(), "首页");
  ASSERT_EQ(world.scene_objects().size(), 1u);
  EXPECT_EQ(world.get(world.scene_objects()[0])->name(), "启动");
  EXPECT_TRUE(world.get(kept));
}

TEST_F(LoopTest, TheDataDirectoryHoldsTheLogAndThePreferences) {
  {
    // The inner scope ends the first engine. That writes the last preference change and gives up
    // the data directory, which a second engine is refused while it is in use.
    std::unique_ptr<Engine> e = make();
    Loop loop(*e);
    e->preferences().set_int("音乐开关", 1);
    loop.step();
    EXPECT_EQ(data.read("prefs.ini"), "音乐开关 = int:1\n");
    e->log().info("你好");
    // One step of 1/60 s is 16.67 ms, cut to .016 after the fixed start.
    EXPECT_EQ(lines.back(), "2024-05-01 12:00:00.016 [info] 你好");
    e->preferences().set_int("音乐开关", 0);  // written when the engine ends
  }
  EXPECT_EQ(data.read("prefs.ini"), "音乐开关 = int:0\n");
  EXPECT_NE(data.read("xiuxian.log").find("[info] 你好\n"), std::string::npos);
  // A new run keeps the last run's log beside its own.
  std::unique_ptr<Engine> e = make();
  EXPECT_NE(data.read("xiuxian.log.1").find("你好"), std::string::npos);
  EXPECT_EQ(e->preferences().get_int("音乐开关", 5), 0);
}

TEST_F(LoopTest, ADataDirectoryThatCannotBeUsedIsToldAndNothingIsWrittenThere) {
  data.write("file", "x");
  engine::EngineOptions options;
  options.data_directory = data.path() / "file";
  options.log_echo = engine::LogEcho::Quiet;
  options.fonts = engine::Fonts::None;
  auto made = Engine::create(std::move(options));
  ASSERT_TRUE(made.ok()) << made.error();
  Engine& e = *made.value();
  EXPECT_NE(e.data_directory_problem().find("data directory"), std::string::npos) << e.data_directory_problem();
  e.preferences().set_int("a", 1);
  EXPECT_TRUE(e.preferences().flush().ok());
  // Ends the engine before the file is checked, so that writes at shutdown are covered too. The
  // reference e must not be used after this.
  made.value().reset();
  EXPECT_EQ(data.read("file"), "x");
}

TEST_F(LoopTest, ASecondEngineOnADataDirectoryInUseIsRefused) {
  bool in_use = false;
  // The result holds the lock until the test ends; if it were released earlier, the engine could
  // take the directory.
  base::Result<base::DirectoryLock> first = base::DirectoryLock::acquire(data.path().string(), &in_use);
  ASSERT_TRUE(first) << first.error();
  // flock is per open file: a second open in this process conflicts just as another process does.
  engine::EngineOptions options;
  options.data_directory = data.path();
  options.log_echo = engine::LogEcho::Quiet;
  options.fonts = engine::Fonts::None;
  auto made = Engine::create(std::move(options));
  ASSERT_FALSE(made.ok());
  EXPECT_NE(made.error().find("in use"), std::string::npos) << made.error();
  // The refusal comes before a log file is created in the directory.
  EXPECT_FALSE(std::filesystem::exists(data.path() / "xiuxian.log"));
}

TEST_F(LoopTest, LinksAreLoggedHeadlessAndOddAddressesRefused) {
  std::unique_ptr<Engine> e = make();
  EXPECT_TRUE(e->open_url("mqqopensdkapi://bizAgent/qm/qr?url=https%3A%2F%2Fexample.org"));
  EXPECT_EQ(messages.back(), "open URL (not opened headless): mqqopensdkapi://bizAgent/qm/qr?url=https%3A%2F%2Fexample.org");
  EXPECT_FALSE(e->open_url("https://x.org/ --evil"));
  EXPECT_NE(messages.back().find("refused"), std::string::npos);
}

}  // namespace
