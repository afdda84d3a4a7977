// How fast the bot plays: taps per second of `xiuxian --headless --autoplay`, in process, over
// the repository's assets and a fresh data directory per run. Every card tap and realm advance
// writes the save durably (synced and renamed), so the figure depends on the disk; the second
// line puts the data directory in memory (/dev/shm) to show what the game itself costs.
//
//   build/release/bench/autoplay/autoplay_bench
//
// Counters: taps/s (items_per_second), frames per tap and save writes per tap.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "ads/安装广告服务.h"
#include "app/autoplay/Autoplay.h"
#include "data/安装数据服务.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Loop.h"
#include "engine/sdl/OffscreenPresentation.h"
#include "framework/修仙游戏.h"
#include "framework/单例重置.h"
#include "screens/安装界面.h"

namespace {

constexpr uint64_t kTaps = 1000;

std::filesystem::path fresh_directory(const std::filesystem::path& under) {
  std::string pattern = (under / "xiuxian-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed under " + under.string());
  return pattern;
}

// One run of the bot as `xiuxian --headless --seed N --autoplay kTaps` makes it.
app::AutoplayReport play(const std::filesystem::path& directory, uint64_t seed) {
  app::AutoplayReport report;
  {
    engine::EngineOptions options;
    options.assets = XIUXIAN_ASSETS;
    options.data_directory = directory;
    options.seed = seed;
    options.log_echo = engine::LogEcho::Quiet;
    options.presentation = std::make_unique<engine::OffscreenPresentation>();
    auto made = engine::Engine::create(std::move(options));
    if (!made) throw std::runtime_error(made.error());
    engine::Engine& engine = *made.value();
    engine::Loop loop(engine);
    修仙游戏 game;
    game.安装([](engine::Engine& e) { 安装数据服务(e); });
    game.安装([](engine::Engine& e) { 安装广告服务(e, SimulatedAdMode::Fill); });
    game.安装([](engine::Engine& e) { 安装界面(e); });
    game.start(engine);
    app::Autoplay bot(engine, loop, kTaps);
    if (bot.run() != 0) throw std::runtime_error(bot.failure());
    report = bot.report();
  }
  重置所有单例();
  return report;
}

void BM_AutoplayTaps(benchmark::State& state) {
  const bool in_memory = state.range(0) != 0;
  const std::filesystem::path under = in_memory ? "/dev/shm" : std::filesystem::temp_directory_path();
  if (in_memory && !std::filesystem::is_directory(under)) {
    state.SkipWithError("no /dev/shm here");
    return;
  }
  uint64_t taps = 0, frames = 0, saves = 0, seed = 1;
  for (auto _ : state) {
    const std::filesystem::path directory = fresh_directory(under);
    app::AutoplayReport r = play(directory, seed++);
    state.PauseTiming();
    std::filesystem::remove_all(directory);
    state.ResumeTiming();
    taps += r.taps;
    frames += r.frames;
    saves += r.saves;
  }
  state.SetItemsProcessed(static_cast<int64_t>(taps));
  state.counters["frames_per_tap"] = static_cast<double>(frames) / static_cast<double>(taps);
  state.counters["saves_per_tap"] = static_cast<double>(saves) / static_cast<double>(taps);
  state.SetLabel(in_memory ? "data in /dev/shm" : "data on " + under.string());
}

}  // namespace

BENCHMARK(BM_AutoplayTaps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

BENCHMARK_MAIN();
