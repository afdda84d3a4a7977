// How long the frames of a simulated advert take, drawn offscreen at 1080 × 1920: the game is
// walked to the home board, its settings screen opened, and the advert of its free spirit stones
// played through the real button, several times; the advert covers the board and the screen for
// its countdown and is closed just before its end, and the next comes once the one before has
// been gone for longer than the caches keep what is not drawn. Prints the settings screen's
// frames without the advert beside the advert's: the frames they came up in, and their steady
// frames while they count down.
//
//   build/release/bench/frames/advert_frame_bench        5 adverts
//   build/release/bench/frames/advert_frame_bench 10     10 adverts
//   build/release/bench/frames/advert_frame_bench 5 --slow
//       also prints each frame over 16.7 ms on stderr with the CLOCK_MONOTONIC time it began,
//       to find it in a profile taken with that clock (perf record -k mono).
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/driver/Driver.h"
#include "app/driver/Script.h"
#include "bench/support/BenchGame.h"
#include "bench/support/TimedPresentation.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Loop.h"
#include "framework/修仙游戏.h"

namespace {

// To the settings screen over the home board of a new life, waiting in real time as a player
// would, so that each screen arrives with its pictures and the first advert has loaded.
const char* kToSettings =
    "press 同意\n"
    "wait 0.5\n"
    "press UI/首页/首页/0\n"
    "wait 0.5\n"
    "press 开始\n"
    "wait 0.5\n"
    "press 按钮栏/设置\n"
    "wait 1.5\n";
// The advert counts down five seconds of game time; these frames all fall within it. Closed
// early it pays nothing, so the settings screen stays as it was for the next one.
const char* kAdvert =
    "press 4\n"
    "frames 280\n"
    "press 关闭\n"
    "frames 400\n";

// Frames' wall times and the main thread's processor time in them.
struct Frames {
  std::vector<double> wall, cpu;
  void add(const Frames& more) {
    wall.insert(wall.end(), more.wall.begin(), more.wall.end());
    cpu.insert(cpu.end(), more.cpu.begin(), more.cpu.end());
  }
};

void print(const char* what, const Frames& f) {
  auto worst = [](const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); };
  std::printf("%-28s %4zu frames, p50 %6.2f, p99 %6.2f, worst %6.2f, over 16.7 ms: %zu (processor: p50 %.2f, p99 %.2f, worst %.2f)\n",
              what, f.wall.size(), percentile(f.wall, 0.5), percentile(f.wall, 0.99), worst(f.wall),
              static_cast<size_t>(std::count_if(f.wall.begin(), f.wall.end(), [](double ms) { return ms > 16.7; })),
              percentile(f.cpu, 0.5), percentile(f.cpu, 0.99), worst(f.cpu));
}

}  // namespace

int main(int argc, char** argv) {
  const int adverts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const bool report_slow = argc > 2 && std::string(argv[2]) == "--slow";
  BenchDirectory directory("xiuxian-advert");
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
  int status = 0;
  {
    修仙游戏 game;
    install_and_start(game, engine);

    // Runs a script; the frames of each of its steps, or nothing when it fails.
    auto walk = [&](const char* text) {
      std::vector<Frames> steps;
      base::Result<app::Script> script = app::parse_script(text, "walk");
      if (!script) throw std::runtime_error(script.error());
      app::Driver driver(engine, loop, std::move(script.value()));
      while (driver.state() == app::Driver::State::Running) {
        const app::Driver::State state = driver.step();
        if (state == app::Driver::State::Failed) {
          std::printf("the walk failed: %s\n", driver.failure().c_str());
          status = 1;
          return std::vector<Frames>{};
        }
        if (state == app::Driver::State::Running || state == app::Driver::State::Finished) {
          Frames f;
          f.wall = frames->take();
          f.cpu = frames->cpu_of_taken();
          steps.push_back(std::move(f));
        }
      }
      return steps;
    };
    std::printf("frame times in ms, drawn offscreen at 1080 x 1920\n");
    std::vector<Frames> to = walk(kToSettings);
    if (!to.empty()) {
      print("settings screen, no advert", to.back());
      Frames first, counting;
      for (int i = 0; i < adverts && status == 0; ++i) {
        std::vector<Frames> advert = walk(kAdvert);
        if (advert.size() < 2) break;
        first.add(advert[0]);
        counting.add(advert[1]);
      }
      print("the frames adverts came in", first);
      std::printf("  one by one:");
      for (double ms : first.wall) std::printf(" %.2f", ms);
      std::printf("\n");
      print("adverts counting down", counting);
    }
  }
  return status;
}
