// Laying out 300 short labels, the load of a busy panel: cold (every layout computed, fonts
// already open) and cached (a steady frame, which must allocate nothing). Allocations are
// counted through a replaced operator new and reported per iteration.
//
//   SDL_VIDEODRIVER=dummy build/release/bench/text/text_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/text/TextLayoutCache.h"

namespace {

using namespace engine;

// The arguments of one cache lookup, prepared beforehand so that the timed loops build no strings.
struct Label {
  std::string text;
  TextStyle style;
  float width;
  float height;
};

// Card names, rewards, counters and a few wrapped sentences, as the home panel shows them.
std::vector<Label> make_labels() {
  const char* kinds[] = {"药草", "矿石", "妖兽", "宝箱", "灵泉", "秘境"};
  const char* colours[] = {"008d92", "ffd700", "ff0000", "9b30ff", "ffffff"};
  std::vector<Label> labels;
  for (int i = 0; i < 300; ++i) {
    Label label;
    // Sizes cycle through 30, 34, 38 and 42; the default case below replaces this with 28.
    label.style.size = 30 + (i % 4) * 4;
    label.style.weight = i % 5 == 0 ? FontWeight::Bold : FontWeight::Regular;
    // The cast relies on HorizontalAlign having enumerators for 0, 1 and 2.
    label.style.horizontal = static_cast<HorizontalAlign>(i % 3);
    label.style.vertical = VerticalAlign::Middle;
    label.width = 240;
    label.height = 120;
    const std::string n = std::to_string(i);
    switch (i % 5) {
      case 0:
        // Without i itself in the text these labels repeat every 60: i = 0 and i = 60 both give
        // level 1, the first kind, size 30 and alignment 0.
        label.text = "<color=#" + std::string(colours[i % 5]) + ">" + std::to_string(i % 10 + 1) +
                     "级" + kinds[i % 6] + "</color>";
        break;
      case 1:
        label.text = "<color=#ff0000><size=20>战斗力" + std::to_string(1000 + i * 37) +
                     "</size>\n" + kinds[i % 6] + n + "</color>";
        break;
      case 2:
        label.text = std::string(kinds[i % 6]) + "×" + n;
        break;
      case 3:
        label.text = "灵石：" + std::to_string(i * 12345);
        label.style.outline = 2;
        break;
      default:
        label.text = "道友，你的修为已达筑基" + n + "层！是否闭关突破？（需要灵石" + n + "）";
        label.style.size = 28;
        break;
    }
    labels.push_back(std::move(label));
  }
  return labels;
}

// Opened on the first call and then shared by both benchmarks. Without fonts there is nothing to
// measure, so a failure prints its reason and ends the process.
FontLibrary& fonts() {
  static std::unique_ptr<FontLibrary> library = [] {
    auto opened = FontLibrary::open_system();
    if (!opened) {
      std::fprintf(stderr, "%s\n", opened.error().c_str());
      std::exit(1);
    }
    return std::move(*opened);
  }();
  return *library;
}

void lay_out_all(TextLayoutCache& cache, const std::vector<Label>& labels) {
  for (const Label& label : labels) {
    const TextLayout& layout = cache.get(label.text, label.style, label.width, label.height);
    // Using the height keeps the compiler from discarding the lookup's result as unused.
    benchmark::DoNotOptimize(layout.height);
  }
}

void BM_Layout300Cold(benchmark::State& state) {
  const std::vector<Label> labels = make_labels();
  TextLayoutCache cache(fonts());
  lay_out_all(cache, labels);  // opens every font size once, outside the timing
  for (auto _ : state) {
    // Clearing is inside the timing, so its cost is part of the cold figure.
    cache.clear();
    lay_out_all(cache, labels);
  }
  // Rate and invert together turn labels per second into seconds per label: 100 iterations are
  // 30,000 labels, and 0.6 s for them gives 0.00002 s.
  state.counters["per_label_us"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * labels.size(),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_Layout300Cold)->Unit(benchmark::kMillisecond);

void BM_Layout300Cached(benchmark::State& state) {
  const std::vector<Label> labels = make_labels();
  TextLayoutCache cache(fonts());
  lay_out_all(cache, labels);
  // Read after the warm-up pass, so that filling the cache is not charged to the steady frames.
  const long before = allocation_count();
  for (auto _ : state) {
    lay_out_all(cache, labels);
    cache.end_frame();
  }
  // Divided as doubles, so one allocation in 1,000 frames shows as 0.001 instead of rounding to
  // zero.
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocation_count() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Layout300Cached)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
