// The widget side of a frame on a tree of about 2,000 widgets shaped like the game's screens
// (layers, panels, scrolled lists of rows with an image, a label and a button, fitted labels):
// the layout pass, one hit test, and one walk in draw order as the renderer makes it. Each
// benchmark reports the allocations of a steady iteration, which must be zero.
//
//   build/<dir>/bench/ui/ui_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/text/TextLayoutCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// The widget tree together with the fonts and text cache it is laid out with. The cache is
// constructed from *fonts, and members are destroyed in reverse order, so declaring fonts first
// makes the library outlive the cache.
struct Scene {
  std::unique_ptr<FontLibrary> fonts;
  std::unique_ptr<TextLayoutCache> texts;
  World world;
  size_t widgets = 0;

  Scene() {
    auto opened = FontLibrary::open_system();
    if (!opened) {
      std::fprintf(stderr, "%s\n", opened.error().c_str());
      std::exit(1);
    }
    fonts = std::move(*opened);
    texts = std::make_unique<TextLayoutCache>(*fonts);
    build();
  }

  // Creates one object, places it and counts it. build goes on using returned references while it
  // adds further objects, as it does view after content, so World must not move an object once
  // created.
  SceneObject& add(const char* name, ObjectRef parent, Vec2 anchor_min, Vec2 anchor_max, Vec2 size) {
    SceneObject& o = *world.get(world.create(name, parent));
    o.rect().anchor_min = anchor_min;
    o.rect().anchor_max = anchor_max;
    o.rect().size_delta = size;
    ++widgets;
    return o;
  }

  // Adds 2,006 widgets: a row is 4 (itself, text, button, label), a panel 4 + 24 * 4 = 100, a
  // layer 1 + 4 * 100 = 401, and with the canvas 1 + 5 * 401.
  void build() {
    SceneObject& canvas = add("画布", {}, {0, 0}, {1, 1}, {0, 0});
    const char* layers[5] = {"底层", "中层", "上层", "顶层", "弹层"};
    for (int l = 0; l < 5; ++l) {
      SceneObject& layer = add(layers[l], canvas.ref(), {0, 0}, {1, 1}, {0, 0});
      for (int p = 0; p < 4; ++p) {
        SceneObject& panel = add("面板", layer.ref(), {0, 0}, {1, 1}, {0, 0});
        panel.add_component<Image>();
        panel.add_component<CanvasGroup>();
        SceneObject& title = add("标题", panel.ref(), {0.5f, 1}, {0.5f, 1}, {10, 10});
        title.add_component<Text>()->set_text("修仙之路");
        // Fitted on both axes, so the 10 by 10 given above is only a starting size.
        auto* fit = title.add_component<ContentSizeFitter>();
        fit->set_fit(0, FitMode::PreferredSize);
        fit->set_fit(1, FitMode::PreferredSize);
        SceneObject& view = add("列表", panel.ref(), {0.1f, 0.1f}, {0.9f, 0.8f}, {0, 0});
        view.add_component<Image>();
        SceneObject& content = add("物品列表", view.ref(), {0, 1}, {1, 1}, {0, 0});
        // With the pivot on the top edge, the list keeps its top in place and grows downwards.
        content.rect().pivot = {0.5f, 1};
        auto* column = content.add_component<VerticalLayoutGroup>();
        column->set_spacing(8);
        // The column sets the rows' width in place of their 800 but leaves their height of 120, so
        // 24 rows and 23 gaps of 8 come to 3,064.
        column->set_control_size(0, true);
        column->set_force_expand(0, true);
        content.add_component<ContentSizeFitter>()->set_fit(1, FitMode::PreferredSize);
        view.add_component<ScrollView>()->set_content(content.ref());
        for (int r = 0; r < 24; ++r) {
          SceneObject& row = add("财富物品", content.ref(), {0, 1}, {0, 1}, {800, 120});
          row.add_component<Image>();
          SceneObject& text = add("介绍", row.ref(), {0, 0}, {0.7f, 1}, {0, 0});
          auto* t = text.add_component<Text>();
          // The row number gives 24 different texts, repeated in each of the 20 panels.
          t->set_text("<color=#ffd700>3级</color>灵草×" + std::to_string(r));
          t->set_font_size(32);
          SceneObject& button = add("按钮1", row.ref(), {0.7f, 0}, {1, 1}, {0, 0});
          button.add_component<Image>();
          button.add_component<Button>();
          SceneObject& label = add("按钮1文本", button.ref(), {0, 0}, {1, 1}, {0, 0});
          label.add_component<Text>()->set_text("使用");
        }
      }
    }
  }
};

// Built on the first call and shared by the three benchmarks, which fetch it before their timed
// loops.
Scene& scene() {
  static Scene s;
  return s;
}

void report_allocations(benchmark::State& state, long before) {
  // Taken before the counters are stored, because inserting into the counter map can itself
  // allocate.
  const double per_iteration = static_cast<double>(allocation_count() - before) / static_cast<double>(state.iterations());
  state.counters["allocs_per_iter"] = per_iteration;
  state.counters["widgets"] = static_cast<double>(scene().widgets);
}

void BM_LayoutPass(benchmark::State& state) {
  Scene& s = scene();
  LayoutPass pass(s.texts.get());
  pass.run(s.world);  // the first frame measures every text and grows the lists
  pass.run(s.world);
  const long before = allocation_count();
  for (auto _ : state) {
    pass.run(s.world);
    // Ends the frame inside the loop, so the cache's upkeep is timed and its allocations are
    // counted.
    s.texts->end_frame();
  }
  report_allocations(state, before);
}
BENCHMARK(BM_LayoutPass)->Unit(benchmark::kMicrosecond);

void BM_HitTest(benchmark::State& state) {
  Scene& s = scene();
  PointerInput input(s.world);
  // An uncounted first call, so that storage set up on first use stays out of the figure.
  input.handler_at({540, 960});
  const long before = allocation_count();
  for (auto _ : state) benchmark::DoNotOptimize(input.handler_at({540, 960}));
  report_allocations(state, before);
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

void BM_WalkInDrawOrder(benchmark::State& state) {
  Scene& s = scene();
  // One walker serves all the walks, so storage it keeps can be reused between iterations.
  WidgetWalker walker;
  float alpha = 0;
  walker.walk(s.world, [&](const WalkNode& n) { alpha += n.groups.alpha; return true; });
  const long before = allocation_count();
  for (auto _ : state) {
    walker.walk(s.world, [&](const WalkNode& n) {
      alpha += n.groups.alpha;
      return true;
    });
  }
  // The sum has no other use; consuming it here keeps the walks from being optimised away.
  benchmark::DoNotOptimize(alpha);
  report_allocations(state, before);
}
BENCHMARK(BM_WalkInDrawOrder)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
