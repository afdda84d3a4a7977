// What a frame costs the engine without drawing: the main-thread queue, input, starts,
// per-frame calls, routines, load completions, destruction, the preference check and the
// layout pass, over a list panel of 2,000 widget objects (200 rows of ten: a row with its
// layout group and background, an icon, texts, a button with its label, a fill bar). Run it in
// an optimised build without sanitizers:
//
//   build/release/bench/engine/engine_frame_bench
//
// Steady: nothing changes between frames. Counters: twenty labels get new numbers every frame,
// as the game's status bar and list rows do. Allocations per frame are counted through the
// replaced global operator new below, so a steady frame that allocates shows at once.
// Instantiate: building the same 2,000 objects from their parsed template, and taking them down.
// UpdatePass and GetComponentOverTheList: the world's update pass and a get_component on every
// object, both allocating nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "base/Format.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/TemplateParser.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Loop.h"
#include "engine/ui/Text.h"

namespace {

std::atomic<uint64_t> g_allocations{0};

}  // namespace

// The replacements pair malloc with free, which g++ 12 mistakes for new paired with free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kRows = 200;  // ten widget objects each

std::string list_template() {
  std::string t =
      "object 列表面板\n"
      "  rect stretch\n"
      "  Image color=#1b2433\n"
      "  object 内容\n"
      "    rect anchor=0,1 pivot=0,1 size=1080,0\n"
      "    VerticalLayoutGroup spacing=8 padding=16 control_width=true expand_width=true\n"
      "    ContentSizeFitter vertical=preferred\n";
  for (int i = 0; i < kRows; ++i) {
    t += base::format(
        "    object 行{0}\n"
        "      rect size=0,120\n"
        "      Image color=#2a3550\n"
        "      HorizontalLayoutGroup spacing=12 padding=10 child_alignment=left control_height=true "
        "expand_height=true\n"
        "      object 图标\n"
        "        rect size=100,100\n"
        "        Image color=#d9b35a\n"
        "      object 名字\n"
        "        rect size=220,100\n"
        "        Text text=\"上品灵石·{0}\" font_size=36 bold=true\n"
        "      object 数量\n"
        "        rect size=120,100\n"
        "        Text text=×{0} font_size=32 align=right\n"
        "      object 说明\n"
        "        rect size=260,100\n"
        "        Text text=\"蕴含天地灵气，可用于修炼与交易。第{0}件。\" font_size=24\n"
        "      object 进度\n"
        "        rect size=120,20\n"
        "        Image color=#4f8a5b type=filled fill_amount=0.{1}\n"
        "      object 等级\n"
        "        rect size=80,100\n"
        "        Text text=<color=#ffd700>{2}级</color> font_size=28\n"
        "      object 标记\n"
        "        rect size=40,100\n"
        "        Text text=新 font_size=24\n"
        "      object 按钮\n"
        "        rect size=140,90\n"
        "        Image color=#3a6ea5\n"
        "        Button\n"
        "        object 文本\n"
        "          rect stretch\n"
        "          Text text=使用 font_size=32 align=center raycast_target=false\n",
        i, i % 10, i % 9 + 1);
  }
  return t;
}

struct Fixture {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::Loop> loop;
  engine::ObjectRef panel;
  std::vector<engine::Text*> counters;

  Fixture() {
    engine::EngineOptions options;
    options.assets = std::filesystem::temp_directory_path();
    options.seed = 1;
    options.log_echo = engine::LogEcho::Quiet;
    auto made = engine::Engine::create(std::move(options));
    if (!made) throw std::runtime_error(made.error());
    engine = std::move(made.value());
    loop = std::make_unique<engine::Loop>(*engine);
    auto templ = engine::parse_template(list_template(), "bench/列表面板", &engine->kinds());
    if (!templ) throw std::runtime_error(templ.error());
    panel = engine::instantiate(engine->world(), templ.value(), engine->kinds());
    // Twenty count labels, spread over the list.
    engine::SceneObject& content = *engine->world().get(panel)->child(0);
    for (int i = 0; i < kRows; i += kRows / 20)
      counters.push_back(engine::find_widget<engine::Text>(*content.child(static_cast<size_t>(i))->child(2)));
    for (int i = 0; i < 3; ++i) loop->step();  // starts, first layout, caches warm
  }
};

size_t widget_objects(engine::World& world, engine::ObjectRef root) {
  size_t n = 0;
  world.visit(root, [&](engine::SceneObject&) { ++n; });
  return n;
}

// Allocations of our code per frame, counted over frames of their own after the timed loop
// (the benchmark library allocates now and then while it times).
template <class Frame>
double allocations_per_frame(Frame&& frame) {
  constexpr int kFrames = 1000;
  uint64_t before = g_allocations.load();
  for (int i = 0; i < kFrames; ++i) frame();
  return static_cast<double>(g_allocations.load() - before) / kFrames;
}

void BM_SteadyFrame(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) f.loop->step();
  state.counters["objects"] = static_cast<double>(widget_objects(f.engine->world(), f.panel));
  state.counters["allocs/frame"] = allocations_per_frame([&] { f.loop->step(); });
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond);

// The world's update pass alone over the 2,000 widgets, none of which wants updates: it walks
// the list of those that do, not every component.
void BM_UpdatePass(benchmark::State& state) {
  Fixture f;
  engine::World& world = f.engine->world();
  for (auto _ : state) world.run_updates();
  state.counters["allocs/frame"] = allocations_per_frame([&] { world.run_updates(); });
}
BENCHMARK(BM_UpdatePass)->Unit(benchmark::kMicrosecond);

// get_component on every object of the list: a lookup allocates nothing.
void BM_GetComponentOverTheList(benchmark::State& state) {
  Fixture f;
  engine::World& world = f.engine->world();
  std::vector<engine::SceneObject*> objects;
  world.visit(f.panel, [&](engine::SceneObject& o) { objects.push_back(&o); });
  size_t found = 0;
  auto lookups = [&] {
    for (engine::SceneObject* o : objects) found += o->get_component<engine::Text>() ? 1 : 0;
  };
  for (auto _ : state) lookups();
  benchmark::DoNotOptimize(found);
  state.counters["objects"] = static_cast<double>(objects.size());
  state.counters["allocs/walk"] = allocations_per_frame(lookups);
}
BENCHMARK(BM_GetComponentOverTheList)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTwentyChangingCounters(benchmark::State& state) {
  Fixture f;
  int64_t n = 0;
  std::string text;
  auto frame = [&] {
    for (engine::Text* counter : f.counters) {
      text = "×";
      text += std::to_string(++n);
      counter->set_text(text);
    }
    f.loop->step();
  };
  for (auto _ : state) frame();
  state.counters["allocs/frame"] = allocations_per_frame(frame);
}
BENCHMARK(BM_FrameWithTwentyChangingCounters)->Unit(benchmark::kMicrosecond);

void BM_InstantiateTheListPanel(benchmark::State& state) {
  Fixture f;
  auto templ = engine::parse_template(list_template(), "bench/列表面板", &f.engine->kinds());
  for (auto _ : state) {
    engine::ObjectRef copy = engine::instantiate(f.engine->world(), templ.value(), f.engine->kinds());
    f.engine->world().destroy_immediate(copy);
  }
}
BENCHMARK(BM_InstantiateTheListPanel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
