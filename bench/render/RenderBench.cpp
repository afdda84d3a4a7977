// Drawing frames offscreen at 540 × 960 with SDL's software renderer, as the window of a
// machine without a graphics card would: the title screen, and a stress panel of 300 texts and
// 100 pictures over a full-screen background. The floor is the same textures copied to the
// same pixels by a bare loop of SDL_RenderCopy calls (recorded from one frame of the renderer),
// which is what drawing costs at the least; the goal is a stress frame within 1.5 times that.
// BM_StressRenderOverFloor gives the ratio of the two, measured side by side. Allocations are
// counted through a replaced operator new: a steady frame must make none.
//
// The window draws only frames that differ from the one it shows: BM_StressIdleFrame is what
// a frame of the unchanged stress panel costs then (layout and one walk that compares, no
// drawing; drawn_per_frame says how many were drawn), and BM_StressAnimatingFrame/1 the same
// with one label changing every frame, beside BM_StressAnimatingFrame/0 that draws every
// frame unconditionally.
//
//   SDL_VIDEODRIVER=dummy build/release/bench/render/render_bench
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/TemplateParser.h"
#include "engine/core/World.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/OffscreenCanvas.h"
#include "engine/sdl/WidgetRenderer.h"
#include "engine/text/TextLayoutCache.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetKinds.h"

namespace {

using namespace engine;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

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

// The version label as the start-up builds it, in template form.
constexpr const char* kVersionLabel = R"(object 版本信息
  rect anchor=1,0 pivot=1,0 pos=0,0
  ContentSizeFitter horizontal=preferred vertical=preferred
  Text text=版本v0.1.0\u3000FPS:60 font=Arial.ttf bold=true font_size=42 align=bottom_right raycast_target=false
  Outline color=#000000
)";

// 100 pictures (card frames and icons) in a 10 × 10 grid and 300 labels of the kinds the home
// board shows (coloured names, counters with outlines, two-line enemy labels), over the map.
std::string stress_template() {
  const char* cards[] = {"药草", "矿石", "灵气", "功法", "秘境", "商人", "中立", "敌人", "领主", "空位"};
  const char* icons[] = {"灵石", "灵气", "战力", "寿命", "鸿运", "坐骑", "地图", "背包", "设置", "角色"};
  const char* colours[] = {"#00ff7f", "#ffd700", "#ff4040", "#9b30ff", "#ffffff"};
  std::string t = "object 压力\n  rect stretch\n  Image sprite=art/背景/主页\n";
  for (int i = 0; i < 100; ++i) {
    const int col = i % 10, row = i / 10;
    const bool card = i % 2 == 0;
    t += "  object 图" + std::to_string(i) + "\n";
    t += "    rect anchor=0,0 pivot=0,0 pos=" + std::to_string(col * 108) + "," + std::to_string(row * 192) +
         " size=" + (card ? "100,74" : "64,64") + "\n";
    t += std::string("    Image sprite=art/") + (card ? "牌子/" : "图标/") + (card ? cards[i / 2 % 10] : icons[i / 2 % 10]) +
         "\n";
  }
  for (int i = 0; i < 300; ++i) {
    const int col = i % 15, row = i / 15;
    t += "  object 字" + std::to_string(i) + "\n";
    t += "    rect anchor=0,0 pivot=0,0 pos=" + std::to_string(col * 72) + "," + std::to_string(row * 96) +
         " size=72,96\n";
    std::string text;
    switch (i % 4) {
      case 0: text = "<color=" + std::string(colours[i % 5]) + ">" + std::to_string(i % 9 + 1) + "级" + cards[i % 10] + "</color>"; break;
      case 1: text = "灵石" + std::to_string(i * 137); break;
      case 2: text = "<color=#ff4040>战力" + std::to_string(1000 + i) + "</color>\\n" + cards[i % 10]; break;
      default: text = icons[i % 10]; break;
    }
    t += "    Text text=\"" + text + "\" font_size=" + std::to_string(18 + i % 3 * 4) + " align=center" +
         (i % 4 == 1 ? " bold=true" : "") + "\n";
    if (i % 4 == 1) t += "    Outline color=#000000 distance=2\n";
  }
  return t;
}

struct Scene {
  ComponentRegistry kinds;
  AssetStore assets{XIUXIAN_ASSETS, kinds};
  World world;
  TextLayoutCache layouts{fonts()};
  LayoutPass layout{&layouts};
  std::unique_ptr<OffscreenCanvas> canvas;
  std::unique_ptr<WidgetRenderer> renderer;

  Scene() {
    register_widget_kinds(kinds, {[this](std::string_view path) { return assets.load_as<ImageAsset>(path); }});
    World::set_current(&world);
    canvas = std::move(OffscreenCanvas::create(kWidth, kHeight).value());
    renderer = std::make_unique<WidgetRenderer>(canvas->renderer(), fonts(), layouts, &assets,
                                                [](std::string_view m) { std::fprintf(stderr, "%.*s\n", int(m.size()), m.data()); });
  }
  ~Scene() {
    renderer.reset();
    World::set_current(nullptr);
  }

  ObjectRef instantiate_text(const std::string& path, const std::string& text, ObjectRef parent) {
    auto parsed = parse_template(text, path, &kinds);
    if (!parsed) {
      std::fprintf(stderr, "%s\n", parsed.error().c_str());
      std::exit(1);
    }
    return assets.instantiate(world, TemplateAsset(path, {}, std::move(parsed.value())), parent);
  }

  void frame() {
    layout.run(world);
    renderer->render(world, Letterbox::fit(kWidth, kHeight));
    SDL_RenderFlush(canvas->renderer());
    layouts.end_frame();
  }

  // A frame as the window runs it: drawn only when it differs from the last one drawn.
  bool frame_if_changed() {
    layout.run(world);
    const bool drawn = renderer->render_if_changed(world, Letterbox::fit(kWidth, kHeight));
    if (drawn) SDL_RenderFlush(canvas->renderer());
    layouts.end_frame();
    return drawn;
  }
};

std::unique_ptr<Scene> title_scene() {
  auto scene = std::make_unique<Scene>();
  ObjectRef canvas = scene->assets.instantiate(scene->world, "画布");
  SceneObject* root = scene->world.get(canvas);
  scene->assets.instantiate(scene->world, "UI/首页/首页", root->find_child("底层")->ref());
  scene->instantiate_text("版本信息", kVersionLabel, root->find_child("弹层")->ref());
  return scene;
}

std::unique_ptr<Scene> stress_scene() {
  auto scene = std::make_unique<Scene>();
  scene->instantiate_text("压力", stress_template(), {});
  return scene;
}

// Steady frames: everything rasterised in the first one.
void run_frames(benchmark::State& state, Scene& scene) {
  scene.frame();
  scene.frame();
  const long before = allocation_count();
  for (auto _ : state) scene.frame();
  state.counters["allocations_per_frame"] =
      static_cast<double>(allocation_count() - before) / static_cast<double>(state.iterations());
  state.counters["images"] = scene.renderer->stats().images;
  state.counters["text_runs"] = scene.renderer->stats().texts;
}

void BM_TitleFrame(benchmark::State& state) {
  auto scene = title_scene();
  run_frames(state, *scene);
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMillisecond);

void BM_StressFrame(benchmark::State& state) {
  auto scene = stress_scene();
  run_frames(state, *scene);
}
BENCHMARK(BM_StressFrame)->Unit(benchmark::kMillisecond);

enum class Drawing { Always, IfChanged };

void run_frames_if_changed(benchmark::State& state, Scene& scene, Text* changing, Drawing drawing = Drawing::IfChanged) {
  scene.frame_if_changed();
  scene.frame_if_changed();
  const long before = allocation_count();
  int64_t drawn = 0, i = 0;
  for (auto _ : state) {
    if (changing) changing->set_text(++i % 2 ? "灵石1" : "灵石2");
    if (drawing == Drawing::Always) {
      scene.frame();
      ++drawn;
    } else {
      drawn += scene.frame_if_changed() ? 1 : 0;
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["drawn_per_frame"] = static_cast<double>(drawn) / n;
  state.counters["allocations_per_frame"] = static_cast<double>(allocation_count() - before) / n;
}

void BM_StressIdleFrame(benchmark::State& state) {
  auto scene = stress_scene();
  run_frames_if_changed(state, *scene, nullptr);
}
BENCHMARK(BM_StressIdleFrame)->Unit(benchmark::kMillisecond);

void BM_StressAnimatingFrame(benchmark::State& state) {
  auto scene = stress_scene();
  Text* label = nullptr;
  scene->world.visit(scene->world.scene_objects().front(), [&](SceneObject& o) {
    if (!label && o.name() == "字1") label = o.get_component<Text>();
  });
  run_frames_if_changed(state, *scene, label, state.range(0) ? Drawing::IfChanged : Drawing::Always);
}
// 0: every frame drawn, as before frames were compared; 1: as the window does now.
BENCHMARK(BM_StressAnimatingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The drawing part of the stress frame alone (no layout pass), against the floor below.
void BM_StressRender(benchmark::State& state) {
  auto scene = stress_scene();
  scene->frame();
  const long before = allocation_count();
  for (auto _ : state) {
    scene->renderer->render(scene->world, Letterbox::fit(kWidth, kHeight));
    SDL_RenderFlush(scene->canvas->renderer());
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(allocation_count() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StressRender)->Unit(benchmark::kMillisecond);

// The same copies as one stress frame, straight to SDL.
void BM_StressFloor(benchmark::State& state) {
  auto scene = stress_scene();
  scene->frame();
  std::vector<DrawRecord> records;
  scene->renderer->painter().record_into(&records);
  scene->frame();
  scene->renderer->painter().record_into(nullptr);
  SDL_Renderer* renderer = scene->canvas->renderer();
  for (auto _ : state) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const DrawRecord& r : records) {
      const SDL_Rect src{r.src_x, r.src_y, r.src_w, r.src_h};
      const SDL_Rect dst{r.dst_x, r.dst_y, r.dst_w, r.dst_h};
      SDL_SetTextureColorMod(r.texture, r.r, r.g, r.b);
      SDL_SetTextureAlphaMod(r.texture, r.a);
      SDL_RenderCopy(renderer, r.texture, &src, &dst);
    }
    SDL_RenderFlush(renderer);
  }
  state.counters["copies"] = static_cast<double>(records.size());
}
BENCHMARK(BM_StressFloor)->Unit(benchmark::kMillisecond);

// The first frame of the stress panel: every picture rasterised (fonts already open).
void BM_StressFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = stress_scene();
    state.ResumeTiming();
    scene->frame();
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StressFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// The stress frame's drawing and the floor, alternately in one loop, so that a busy machine
// slows both alike and the ratio stays honest.
void BM_StressRenderOverFloor(benchmark::State& state) {
  auto scene = stress_scene();
  scene->frame();
  std::vector<DrawRecord> records;
  scene->renderer->painter().record_into(&records);
  scene->frame();
  scene->renderer->painter().record_into(nullptr);
  SDL_Renderer* renderer = scene->canvas->renderer();
  using Clock = std::chrono::steady_clock;
  Clock::duration rendering{}, floor{};
  for (auto _ : state) {
    const Clock::time_point a = Clock::now();
    scene->renderer->render(scene->world, Letterbox::fit(kWidth, kHeight));
    SDL_RenderFlush(renderer);
    const Clock::time_point b = Clock::now();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const DrawRecord& r : records) {
      const SDL_Rect src{r.src_x, r.src_y, r.src_w, r.src_h};
      const SDL_Rect dst{r.dst_x, r.dst_y, r.dst_w, r.dst_h};
      SDL_SetTextureColorMod(r.texture, r.r, r.g, r.b);
      SDL_SetTextureAlphaMod(r.texture, r.a);
      SDL_RenderCopy(renderer, r.texture, &src, &dst);
    }
    SDL_RenderFlush(renderer);
    const Clock::time_point c = Clock::now();
    rendering += b - a;
    floor += c - b;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["render_ms"] = std::chrono::duration<double, std::milli>(rendering).count() / n;
  state.counters["floor_ms"] = std::chrono::duration<double, std::milli>(floor).count() / n;
  state.counters["render_over_floor"] =
      std::chrono::duration<double>(rendering).count() / std::chrono::duration<double>(floor).count();
}
BENCHMARK(BM_StressRenderOverFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
