// How the grid search grows with the grid: each case runs on square grids of 125 to 1,000 cells
// a side (up to a million cells), and the fitted complexity over the cell count shows whether
// the open list's operations stay near n log n rather than turning quadratic. The engine is
// there only for the log line of an unreachable goal.
//
//   build/release/bench/pathfinding/pathfinding_bench
//
// Cases: corner to corner on an open grid (the estimate leads straight there), across a grid
// of walls with one gap each that the path must wind through, and a goal equal to the start,
// which expands every cell before the search gives up.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "engine/runtime/Engine.h"
#include "framework/单例重置.h"
#include "framework/寻路.h"

namespace {

// One quiet engine for the whole binary, with no data directory and no fonts.
engine::Engine& the_engine() {
  static std::unique_ptr<engine::Engine> engine = [] {
    engine::EngineOptions options;
    options.seed = 1;
    options.log_echo = engine::LogEcho::Quiet;
    options.fonts = engine::Fonts::None;
    auto made = engine::Engine::create(std::move(options));
    if (!made) throw std::runtime_error(made.error());
    return std::move(made.value());
  }();
  return *engine;
}

float corner(int side) { return static_cast<float>(side - 1); }

void open_grid(benchmark::State& state) {
  the_engine();
  const int side = static_cast<int>(state.range(0));
  格子地图 grid = 寻路::单例().初始化地图大小(side, side);
  size_t length = 0;
  for (auto _ : state) {
    auto path = 寻路::单例().查找路径(grid, {0, 0}, {corner(side), corner(side)});
    if (!path) state.SkipWithError("no path on an open grid");
    length = path ? path->size() : 0;
  }
  state.counters["path"] = static_cast<double>(length);
  state.SetComplexityN(static_cast<int64_t>(side) * side);
}

// Walls across every fourth column, each open in one cell alternately at the top and the bottom:
// the path snakes through about a quarter of the rows' lengths, and the search fills most of
// the grid on its way.
void winding_walls(benchmark::State& state) {
  the_engine();
  const int side = static_cast<int>(state.range(0));
  格子地图 grid = 寻路::单例().初始化地图大小(side, side);
  for (int x = 2, n = 0; x < side - 1; x += 4, ++n) {
    const int gap = n % 2 == 0 ? side - 1 : 0;
    for (int y = 0; y < side; ++y)
      if (y != gap) grid.设为墙(x, y);
  }
  size_t length = 0;
  for (auto _ : state) {
    auto path = 寻路::单例().查找路径(grid, {0, 0}, {corner(side), 0});
    if (!path) state.SkipWithError("the walls left no way through");
    length = path ? path->size() : 0;
  }
  state.counters["path"] = static_cast<double>(length);
  state.SetComplexityN(static_cast<int64_t>(side) * side);
}

void every_cell_then_dead_end(benchmark::State& state) {
  the_engine();
  const int side = static_cast<int>(state.range(0));
  格子地图 grid = 寻路::单例().初始化地图大小(side, side);
  const float middle = static_cast<float>(side / 2);
  for (auto _ : state) {
    auto path = 寻路::单例().查找路径(grid, {middle, middle}, {middle, middle});
    if (path) state.SkipWithError("a path to the start itself");
  }
  state.SetComplexityN(static_cast<int64_t>(side) * side);
}

void make_grid(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(寻路::单例().初始化地图大小(side, side));
  state.SetComplexityN(static_cast<int64_t>(side) * side);
}

}  // namespace

BENCHMARK(open_grid)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Complexity(benchmark::oNLogN)->Unit(benchmark::kMillisecond);
BENCHMARK(winding_walls)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Complexity(benchmark::oNLogN)->Unit(benchmark::kMillisecond);
BENCHMARK(every_cell_then_dead_end)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Complexity(benchmark::oNLogN)->Unit(benchmark::kMillisecond);
BENCHMARK(make_grid)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  重置所有单例();
  return 0;
}
