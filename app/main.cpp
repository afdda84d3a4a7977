// xiuxian: the game. Reads the command line, creates the engine over the data directory and
// the asset root, starts the game (or the demo), and runs the frame loop — headless, or
// through a script of steps.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/安装广告服务.h"
#include "app/AssetRoot.h"
#include "app/Options.h"
#include "app/autoplay/Autoplay.h"
#include "app/demo/DemoGame.h"
#include "app/driver/Driver.h"
#include "base/DirectoryLock.h"
#include "base/DurableFile.h"
#include "data/存档.h"
#include "data/安装数据服务.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Loop.h"
#include "engine/runtime/QuitSignals.h"
#include "engine/sdl/OffscreenPresentation.h"
#include "engine/sdl/PlatformPaths.h"
#include "engine/sdl/SdlUrlOpener.h"
#include "engine/sdl/Window.h"
#include "engine/sdl/WindowPresentation.h"
#include "framework/修仙游戏.h"
#include "screens/安装界面.h"

namespace {

constexpr const char* kAlreadyRunning = "游戏已在运行";

int usage_error(const std::string& message) {
  std::fprintf(stderr, "xiuxian: %s\n%s", message.c_str(), app::usage().c_str());
  return app::kExitUsage;
}

// The game's start-up plugs in here: the game, unless `--demo` asks for the engine's demo.
std::unique_ptr<engine::Game> make_game(const app::Options& options) {
  if (options.demo) return std::make_unique<app::DemoGame>();
  auto game = std::make_unique<修仙游戏>();
  SimulatedAdMode ads = parse_simulated_ad_mode(options.ads).value_or(SimulatedAdMode::Fill);
  game->安装([](engine::Engine& e) { 安装数据服务(e); });
  game->安装([ads](engine::Engine& e) { 安装广告服务(e, ads); });
  game->安装([](engine::Engine& e) { 安装界面(e); });
  return game;
}

// Saves are written by a thread of their own while the game runs (a tap's save never holds up a
// frame); however the run ends (a closed window, the title's quit, a quit signal, the end of a
// script), the game is told first, so it can ask for the save of the life being played, and
// the newest state is on disk before the engine goes.
class SaveWriterScope {
 public:
  explicit SaveWriterScope(engine::Engine& engine) : m_engine(engine) {
    存档::单例().启用后台写入([&engine](std::function<void()> f) { engine.main_thread().post(std::move(f)); });
    engine.set_flush_handler([&engine] {
      if (base::Result<void> last = 存档::单例().写完(); !last) engine.log().error("the game was not saved: " + last.error());
    });
  }
  ~SaveWriterScope() {
    m_engine.notify_lifecycle(engine::Lifecycle::Ending);
    m_engine.set_flush_handler(nullptr);
    if (base::Result<void> last = 存档::单例().停止后台写入(); !last)
      m_engine.log().error("the game was not saved: " + last.error());
  }
  SaveWriterScope(const SaveWriterScope&) = delete;
  SaveWriterScope& operator=(const SaveWriterScope&) = delete;

 private:
  engine::Engine& m_engine;
};

}  // namespace

int main(int argc, char** argv) {
  base::Result<app::Options> parsed = app::parse_options(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed) return usage_error(parsed.error());
  const app::Options& options = parsed.value();
  if (options.help) {
    std::fputs(app::usage().c_str(), stdout);
    return app::kExitOk;
  }
  if (options.version) {
    std::printf("xiuxian %s\n", XIUXIAN_VERSION);
    return app::kExitOk;
  }

  app::Script script;
  if (options.script) {
    base::Result<std::string> text = base::read_file(*options.script);
    if (!text) return usage_error("cannot read the script " + *options.script + ": " + text.error());
    auto steps = app::parse_script(text.value(), *options.script);
    if (!steps) {
      std::fprintf(stderr, "xiuxian: %s\n", steps.error().c_str());
      return app::kExitScriptFailed;
    }
    script = std::move(steps.value());
  }

  // `--screenshot FILE` is the script "frames N, shot FILE, quit", run without a window.
  if (options.screenshot) {
    script.name = "--screenshot";
    app::ScriptStep frames{app::StepKind::Frames, 1, "frames", {}, static_cast<double>(options.frames.value_or(60))};
    app::ScriptStep shot{app::StepKind::Shot, 1, "shot " + *options.screenshot, {*options.screenshot}, 0};
    app::ScriptStep quit{app::StepKind::Quit, 1, "quit", {}, 0};
    script.steps = {frames, shot, quit};
  }
  const bool headless = options.headless || options.screenshot;

  base::Result<std::filesystem::path> executable = engine::executable_directory();
  base::Result<std::filesystem::path> assets =
      app::find_asset_root(executable ? executable.value() : std::filesystem::path("."), options.assets);
  if (!assets) {
    std::fprintf(stderr, "xiuxian: %s\n", assets.error().c_str());
    return app::kExitStartFailed;
  }

  engine::EngineOptions engine_options;
  engine_options.assets = assets.value().string();
  if (options.data_directory) {
    engine_options.data_directory = *options.data_directory;
  } else {
    base::Result<std::filesystem::path> dir = engine::default_data_directory("xiuxian", "xiuxian");
    if (!dir) {
      std::fprintf(stderr, "xiuxian: %s; name one with --data-dir\n", dir.error().c_str());
      return app::kExitStartFailed;
    }
    engine_options.data_directory = dir.value();
  }
  // One copy of the game per data directory: a second one leaves everything there alone, the
  // save and the log included. (A directory that cannot be made is the engine's to report.)
  {
    std::error_code ignored;
    std::filesystem::create_directories(engine_options.data_directory, ignored);
    bool in_use = false;
    base::Result<base::DirectoryLock> lock =
        base::DirectoryLock::acquire(engine_options.data_directory.string(), &in_use);
    if (in_use) {
      std::fprintf(stderr, "xiuxian: %s (%s)\n", kAlreadyRunning, lock.error().c_str());
      if (!headless) engine::show_message_window("修仙", kAlreadyRunning);
      return app::kExitStartFailed;
    }
    if (lock) engine_options.data_lock = std::move(lock.value());
  }
  if (headless) {
    // Headless runs still draw for `shot`, offscreen, and play sounds on a silent device.
    auto offscreen = std::make_unique<engine::OffscreenPresentation>();
    // Nothing drives a plain headless run: it keeps the frame rate instead of spinning.
    offscreen->set_paced(!options.script && !options.screenshot && !options.autoplay);
    engine_options.presentation = std::move(offscreen);
  } else {
    engine::WindowOptions window_options;
    window_options.icon = (assets.value() / "art" / "图标" / "游戏.svg").string();
    if (options.renderer == "software") window_options.renderer = engine::RendererChoice::Software;
    if (options.renderer == "accelerated") window_options.renderer = engine::RendererChoice::Accelerated;
    base::Result<std::unique_ptr<engine::WindowPresentation>> window = engine::WindowPresentation::open(window_options);
    if (!window) {
      std::fprintf(stderr, "xiuxian: %s; run it with --headless to play without a window\n", window.error().c_str());
      return app::kExitStartFailed;
    }
    engine_options.presentation = std::move(window.value());
    engine_options.url_opener = std::make_unique<engine::SdlUrlOpener>();
  }
  engine_options.seed = options.seed;
  engine_options.now = options.now;
  engine_options.version = XIUXIAN_VERSION;
  engine_options.strict = options.strict;

  base::Result<std::unique_ptr<engine::Engine>> created = engine::Engine::create(std::move(engine_options));
  if (!created) {
    std::fprintf(stderr, "xiuxian: %s\n", created.error().c_str());
    return app::kExitStartFailed;
  }
  engine::Engine& engine = *created.value();
  engine::Loop loop(engine);
  SaveWriterScope saves(engine);
  engine::install_quit_signals();

  std::unique_ptr<engine::Game> game = make_game(options);
  try {
    game->start(engine);
  } catch (const std::exception& e) {
    engine.log().error(std::string("the start-up failed: ") + e.what());
    return app::kExitStartFailed;
  }

  if (options.autoplay) {
    app::Autoplay bot(engine, loop, *options.autoplay,
                      options.autoplay_jump ? app::AutoplayStrategy::Jump : app::AutoplayStrategy::Climb);
    const int status = bot.run();
    std::printf("%s\n", bot.report().json().c_str());
    return status;
  }
  if (options.script || options.screenshot) {
    app::Driver driver(engine, loop, std::move(script));
    return driver.run(options.screenshot ? std::nullopt : options.frames);
  }
  return loop.run(options.frames);
}
