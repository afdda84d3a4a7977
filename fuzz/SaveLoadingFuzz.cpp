// Fuzzes what the game does with a save that decodes and passes the save check: the whole start
// of the game over it (the data store reading it from cd.txt), the list of lives, resuming the
// first life and the first frames of its home board. Inputs that do not decode, or fail the
// check, stop early: the game moves those aside unread, which the decoder's own fuzzer covers.
// The game runs in process with its real assets; a data error the frame loop catches is fine,
// a crash, a hang or a leak is not.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>

#include "app/driver/Driver.h"
#include "app/driver/Script.h"
#include "base/CivilTime.h"
#include "data/存档.h"
#include "data/存档校验.h"
#include "data/存档格式.h"
#include "data/安装数据服务.h"
#include "data/资源.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Loop.h"
#include "framework/单例重置.h"
#include "framework/修仙游戏.h"
#include "screens/安装界面.h"

namespace {

namespace fs = std::filesystem;

const fs::path& data_directory() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "xiuxian-fuzz-loading-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return fs::path(pattern);
  }();
  return dir;
}

// Consent, the title, the list of lives, the first life, a few frames of its board. A step
// that finds nothing to press (no life listed) ends the script; that is no failure here.
constexpr const char* kSteps =
    "press 同意\n"
    "expect-text UI/首页/首页/1/文本 转世轮回\n"
    "frames 2\n"
    "press UI/首页/首页/1\n"
    "frames 3\n"
    "press 存档/#0/按钮\n"
    "frames 5\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    auto save = 解码存档(std::span<const uint8_t>(data, size));
    if (!save) return 0;
    const bool sound = 校验存档(**save).ok();
    释放存档(*save);
    if (!sound) return 0;
  }
  const fs::path& dir = data_directory();
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  {
    std::ofstream out(dir / "cd.txt", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  engine::EngineOptions options;
  options.assets = XIUXIAN_ASSETS;
  options.data_directory = dir;
  options.seed = 7;
  options.now = base::parse_civil_time("2024-05-01 13:05:09");
  options.log_echo = engine::LogEcho::Quiet;
  auto made = engine::Engine::create(std::move(options));
  if (!made) {
    std::fprintf(stderr, "no engine: %s\n", made.error().c_str());
    std::abort();
  }
  std::unique_ptr<engine::Engine> engine = std::move(made.value());
  {
    engine::Loop loop(*engine);
    修仙游戏 game;
    game.安装([](engine::Engine& e) {
      安装数据服务(e);
      安装界面(e);
    });
    game.start(*engine);
    auto script = app::parse_script(kSteps, "fuzz");
    if (!script) std::abort();
    app::Driver driver(*engine, loop, std::move(script.value()));
    while (driver.state() == app::Driver::State::Running) driver.step();
    // The game keeps its save data to the end of the process; a graph read from a file may hold
    // cycles, so it is taken apart before the next input.
    (void)存档::单例().停止后台写入();
    资源::单例().玩家.reset();
    if (资源::单例().玩家存档) 释放存档(资源::单例().玩家存档);
    重置所有单例();
  }
  engine.reset();
  return 0;
}
