// How long each frame of the real game takes, drawn offscreen at 1080 × 1920 as a window would
// draw it: a walk from the consent scene through the title, character creation, the home board
// and its first card tap to every screen of the status bar (each opened and closed), then card
// taps by the bot beside 200 saved lives, with the save writer thread running as in the game.
// Prints the worst frame of each step of the walk and the frame times of the taps, as wall
// time and as the main thread's own processor time (steadier on a busy machine); for each step
// of the walk also the longest time a frame spent before its drawing began (loads completing,
// a screen's set-up, layout), which tells a screen's own work from its drawing.
//
//   build/release/bench/frames/frame_walk_bench           300 taps
//   build/release/bench/frames/frame_walk_bench 100       100 taps
//   build/release/bench/frames/frame_walk_bench 100 --slow
//       also prints each frame over 16.7 ms on stderr with the CLOCK_MONOTONIC time it began,
//       to find it in a profile taken with that clock (perf record -k mono).
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/autoplay/Autoplay.h"
#include "app/driver/Driver.h"
#include "app/driver/Script.h"
#include "bench/support/BenchGame.h"
#include "bench/support/TimedPresentation.h"
#include "data/存档.h"
#include "data/存档格式.h"
#include "data/资源.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Loop.h"
#include "framework/修仙游戏.h"

namespace {

// Up to the home board of a new life. A screen arrives once its pictures are made (a few frames
// after the press that opens it), so the walk waits as a player would, in real time, before it
// presses what the screen shows; every frame of the wait counts.
const char* kToHome =
    "press 同意\n"
    "wait 0.5\n"
    "press UI/首页/首页/0\n"
    "wait 0.5\n"
    "press 开始\n"
    "wait 0.5\n"
    "press 翻牌区域/格1/普通牌子\n"
    "frames 30\n";
// Each status-bar screen: its button and the button that closes it.
const char* kStatusBar =
    "press 按钮栏/财富\n"
    "wait 0.5\n"
    "press 关闭\n"
    "frames 30\n"
    "press 按钮栏/坐骑\n"
    "wait 0.5\n"
    "press 关闭\n"
    "frames 30\n"
    "press 按钮栏/设置\n"
    "wait 0.5\n"
    "press 3\n"
    "frames 30\n"
    "press 按钮栏/地图\n"
    "wait 0.5\n"
    "press 关闭\n"
    "frames 30\n"
    "press 按钮栏/角色\n"
    "wait 0.5\n";

}  // namespace

int main(int argc, char** argv) {
  const uint64_t taps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  const bool report_slow = argc > 2 && std::string(argv[2]) == "--slow";
  BenchDirectory directory("xiuxian-frames");
  if (directory.path().empty()) return 1;

  auto timed = std::make_unique<TimedPresentation>(report_slow);
  TimedPresentation* frames = timed.get();
  auto made = start_bench_engine(directory.path(), std::move(timed));
  if (!made) {
    std::fprintf(stderr, "%s\n", made.error().c_str());
    return 1;
  }
  engine::Engine& engine = *made.value();
  engine::Loop loop(engine);
  存档::单例().启用后台写入([&engine](std::function<void()> f) { engine.main_thread().post(std::move(f)); });
  int status = 0;
  {
    修仙游戏 game;
    install_and_start(game, engine);

    std::printf("frame times in ms, drawn offscreen at 1080 x 1920 (the first frame of the run is left out)\n");
    double worst = 0;
    double worst_cpu = 0;
    bool first = true;
    auto walk = [&](const char* text) {
      base::Result<app::Script> script = app::parse_script(text, "walk");
      if (!script) throw std::runtime_error(script.error());
      std::vector<std::string> lines;
      for (const app::ScriptStep& step : script->steps) lines.push_back(step.text);
      app::Driver driver(engine, loop, std::move(script.value()));
      for (size_t i = 0; driver.state() == app::Driver::State::Running && i < lines.size(); ++i) {
        const app::Driver::State state = driver.step();
        std::vector<double> f = frames->take();
        std::vector<double> cpu = frames->cpu_of_taken();
        std::vector<double> before = frames->before_drawing_of_taken();
        if (first && !f.empty()) f.erase(f.begin()), cpu.erase(cpu.begin()), before.erase(before.begin());
        first = false;
        const double step_worst = f.empty() ? 0 : *std::max_element(f.begin(), f.end());
        const double step_cpu = cpu.empty() ? 0 : *std::max_element(cpu.begin(), cpu.end());
        const double step_before = before.empty() ? 0 : *std::max_element(before.begin(), before.end());
        worst = std::max(worst, step_worst);
        worst_cpu = std::max(worst_cpu, step_cpu);
        std::printf("  %-22s %4zu frames, worst %7.2f (main thread's processor time %6.2f, before drawing %6.2f)\n",
                    lines[i].c_str(), f.size(), step_worst, step_cpu, step_before);
        if (state == app::Driver::State::Failed) {
          std::printf("the walk failed: %s\n", driver.failure().c_str());
          status = 1;
          return;
        }
      }
    };
    walk(kToHome);
    walk(kStatusBar);
    std::printf("walk: worst frame %.2f ms (main thread's processor time %.2f)\n", worst, worst_cpu);

    auto taps_beside = [&](const char* what) {
      (void)frames->take();
      app::Autoplay bot(engine, loop, taps);
      bot.wait_for_saves(false);  // the frames are timed with the writer working beside them
      if (bot.run() != 0) std::printf("the bot stopped: %s\n", bot.failure().c_str());
      std::vector<double> f = frames->take();
      const std::vector<double>& cpu = frames->cpu_of_taken();
      std::printf("%llu taps beside %s: %zu frames, p50 %.2f, p99 %.2f, worst %.2f, over 16.7 ms: %zu; "
                  "processor time p99 %.2f, worst %.2f\n",
                  static_cast<unsigned long long>(taps), what, f.size(), percentile(f, 0.5), percentile(f, 0.99),
                  f.empty() ? 0 : *std::max_element(f.begin(), f.end()),
                  static_cast<size_t>(std::count_if(f.begin(), f.end(), [](double ms) { return ms > 16.7; })),
                  percentile(cpu, 0.99), cpu.empty() ? 0 : *std::max_element(cpu.begin(), cpu.end()));
    };
    taps_beside("1 life");

    // 199 more lives beside the one being played, as a player who has played for months has.
    auto& save = *资源::单例().玩家存档;
    if (const std::shared_ptr<玩家> played = 资源::单例().玩家) {
      for (int n = 1; n < 200; ++n) {
        auto copy = 复制记录(*played);
        copy->开档时间 = base::NullableString("2020-01-01-00:00:" + std::to_string(1000 + n));
        save.存档字典->add(copy->开档时间.str(), copy);
      }
    }
    存档::单例().存储数据存档();
    (void)存档::单例().写完();
    taps_beside("200 lives");
  }
  (void)存档::单例().停止后台写入();
  return status;
}
