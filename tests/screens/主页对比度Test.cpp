// Every text on the home board stands out from what is around its glyphs, at every card level:
// each board of the test holds every kind of card at one level (a few of them locked), under
// the status bar, and is drawn twice, as the player sees it and with every text hidden. Where
// the two pictures differ is where a text (glyphs and outline) lies; the pixels of its fill
// colour there are its glyphs, and the ring two pixels out from them (past the blend of the
// glyphs' own soft edge) is what the eye reads them against. The contrast of the fill with that
// ring must reach 4.5 : 1 over nine tenths of it. The same board with the outlines switched off
// must fail, so the check is seen to measure something. The labels of gains, crits, failed
// cracks and fortune rewards are read the same way in mid-flight, over whatever they cross.
//   XIUXIAN_SHOT_DIR=/tmp/shots build/asan/tests/screens/home_tests --gtest_filter='HomeContrast*'
// keeps the pictures.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <cstring>
#include <sstream>
#include <unordered_map>

#include "app/driver/WidgetAccess.h"
#include "engine/sdl/Letterbox.h"
#include "engine/sdl/OffscreenCanvas.h"
#include "engine/sdl/WidgetRenderer.h"
#include "engine/text/Contrast.h"
#include "engine/text/TextLayoutCache.h"
#include "engine/ui/Placement.h"
#include "engine/ui/Text.h"
#include "framework/UI.h"
#include "screens/主页.h"
#include "screens/主页底部属性.h"
#include "tests/support/EngineHarness.h"
#include "主页夹具.h"

namespace {

constexpr float kReadable = 4.5f;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, rows from the top
  uint32_t at(int x, int y) const {
    return rgb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] & 0xFFFFFF;
  }
};

Picture read(SDL_Surface* drawn) {
  Picture p;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGB888, 0);
  if (!s) return p;
  p.width = s->w;
  p.height = s->h;
  p.rgb.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
  // RGB888 leaves the top byte unused; the comparisons below mask it off.
  for (int y = 0; y < p.height; ++y)
    std::memcpy(&p.rgb[static_cast<size_t>(y * p.width)], static_cast<const uint8_t*>(s->pixels) + y * s->pitch,
                static_cast<size_t>(p.width) * 4);
  SDL_FreeSurface(s);
  return p;
}

engine::TextColor colour(uint32_t rgb) { return engine::TextColor::from_rgb(rgb); }

int channel_gap(uint32_t a, uint32_t b) {
  int gap = 0;
  for (int shift : {0, 8, 16})
    gap = std::max(gap, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return gap;
}

// Relative luminance, remembered per colour: a ring holds few distinct ones.
float luminance(uint32_t rgb) {
  static std::unordered_map<uint32_t, float> known;
  auto [at, added] = known.try_emplace(rgb, 0.0f);
  if (added) at->second = engine::relative_luminance(colour(rgb));
  return at->second;
}

// The mask grown by `by` pixels in every direction (a square), one axis at a time.
std::vector<uint8_t> grow(const std::vector<uint8_t>& mask, int w, int h, int by) {
  std::vector<uint8_t> across(mask.size(), 0), out(mask.size(), 0);
  // A pixel is set when the last set pixel before or after it on its row (or column) lies
  // within `by`: one sweep each way keeps the distance to the last one seen.
  auto sweep = [by](const uint8_t* in, uint8_t* to, int n, ptrdiff_t step) {
    int since = by + 1;
    for (int i = 0; i < n; ++i) {
      since = in[i * step] ? 0 : since + 1;
      if (since <= by) to[i * step] = 1;
    }
    since = by + 1;
    for (int i = n - 1; i >= 0; --i) {
      since = in[i * step] ? 0 : since + 1;
      if (since <= by) to[i * step] = 1;
    }
  };
  for (int y = 0; y < h; ++y) sweep(&mask[static_cast<size_t>(y * w)], &across[static_cast<size_t>(y * w)], w, 1);
  for (int x = 0; x < w; ++x) sweep(&across[static_cast<size_t>(x)], &out[static_cast<size_t>(x)], h, w);
  return out;
}

struct Reading {
  std::string what;      // the object's name and text
  uint32_t fill = 0;     // the glyphs' colour
  size_t glyphs = 0;     // pixels of that colour found
  float contrast = 0;    // what nine tenths of the ring reach
};

// The texts drawn under these objects now: active, with something to show, not transparent.
std::vector<const engine::Text*> shown_texts(engine::World& world, const std::vector<engine::ObjectRef>& roots) {
  std::vector<const engine::Text*> texts;
  for (engine::ObjectRef root : roots)
    world.visit(root, [&](engine::SceneObject& o) {
      if (!o.active_in_hierarchy() || o.destroy_pending()) return;
      auto* t = o.get_component<engine::Text>();
      if (t && t->enabled() && !t->text().empty() && t->display_color().a > 0) texts.push_back(t);
    });
  return texts;
}

// One text's glyphs of one colour against the ring around them, inside `box` of the pictures.
Reading measure(const Picture& shown, const Picture& bare, SDL_Rect box, uint32_t fill) {
  Reading r;
  r.fill = fill;
  const int w = box.w, h = box.h;
  if (w <= 0 || h <= 0) return r;
  std::vector<uint8_t> glyph(static_cast<size_t>(w * h), 0);
  for (int y = 0; y < h; ++y) {
    const uint32_t* a = &shown.rgb[static_cast<size_t>((box.y + y) * shown.width + box.x)];
    const uint32_t* b = &bare.rgb[static_cast<size_t>((box.y + y) * bare.width + box.x)];
    uint8_t* g = &glyph[static_cast<size_t>(y * w)];
    for (int x = 0; x < w; ++x)
      if (((a[x] ^ b[x]) & 0xFFFFFF) != 0 && channel_gap(a[x], fill) <= 24) {
        g[x] = 1;
        ++r.glyphs;
      }
  }
  // Only the glyphs' surroundings matter: crop to their bounds and three pixels more.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (glyph[static_cast<size_t>(y * w + x)]) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return r;
  x0 = std::max(0, x0 - 3), y0 = std::max(0, y0 - 3), x1 = std::min(w - 1, x1 + 3), y1 = std::min(h - 1, y1 + 3);
  {
    const int cw = x1 - x0 + 1, ch = y1 - y0 + 1;
    std::vector<uint8_t> cropped(static_cast<size_t>(cw * ch));
    for (int y = 0; y < ch; ++y)
      std::memcpy(&cropped[static_cast<size_t>(y * cw)], &glyph[static_cast<size_t>((y + y0) * w + x0)], static_cast<size_t>(cw));
    glyph = std::move(cropped);
    box = SDL_Rect{box.x + x0, box.y + y0, cw, ch};
  }
  const int cw = box.w, ch = box.h;
  // The ring: two pixels from the nearest glyph pixel (measured as squares around them).
  const std::vector<uint8_t> near = grow(glyph, cw, ch, 1);
  const std::vector<uint8_t> far = grow(glyph, cw, ch, 2);
  const float fill_luminance = engine::relative_luminance(colour(fill));
  std::vector<float> ring;
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) {
      const size_t i = static_cast<size_t>(y * cw + x);
      if (!far[i] || near[i]) continue;
      const float around = luminance(shown.at(box.x + x, box.y + y));
      ring.push_back((std::max(fill_luminance, around) + 0.05f) / (std::min(fill_luminance, around) + 0.05f));
    }
  if (ring.empty()) return r;
  auto tenth = ring.begin() + static_cast<ptrdiff_t>(ring.size() / 10);
  std::nth_element(ring.begin(), tenth, ring.end());
  r.contrast = *tenth;
  return r;
}

class HomeContrast : public 主页夹具 {
 protected:
  // The board is drawn as the `shot` step draws it, straight into a picture read in memory.
  void SetUp() override {
    auto made = engine::OffscreenCanvas::create(engine::kDesignWidth, engine::kDesignHeight);
    ASSERT_TRUE(made) << made.error();
    canvas = std::move(made.value());
    widgets = std::make_unique<engine::WidgetRenderer>(canvas->renderer(), *engine->fonts(), *engine->text_layouts(),
                                                       &engine->assets());
    if (const char* kept = std::getenv("XIUXIAN_SHOT_DIR")) out = kept;
  }

  // Every kind of card at one level; the last row's neighbours above it locked.
  void 摆满(int32_t 等级) {
    auto 怪 = [&](int32_t 类型) {
      auto c = 类型 == 牌类::领主 ? 领主牌(1) : 怪物牌(类型, 60LL * 等级);
      c->等级 = 等级;
      return c;
    };
    摆牌({{0, 牌(牌类::药草, 等级)}, {1, 牌(牌类::矿石, 等级)}, {2, 牌(牌类::灵气, 等级)},
          {3, 牌(牌类::功法, 等级)}, {4, 怪(牌类::中立单位)}, {5, 牌(牌类::秘境, 等级)},
          {6, 牌(牌类::商人, 等级)}, {7, 怪(牌类::敌对单位)}, {8, 怪(牌类::领主)},
          {9, 牌(牌类::药草, 等级)}, {10, 牌(牌类::灵气, 等级)}, {11, 牌(牌类::矿石, 等级)},
          {12, 牌(牌类::功法, 等级)}, {13, 牌(牌类::秘境, 等级)}, {14, 牌(牌类::商人, 等级)}});
    for (int32_t k : {9, 10, 11}) wj->场景交互单位数组[k]->可交互 = false;
    页()->更新场景交互单位(0);
    帧(3);
  }

  Picture 拍(const std::string& name) {
    widgets->render(engine->world(), engine::Letterbox::fit(engine::kDesignWidth, engine::kDesignHeight));
    if (!out.empty()) {
      EXPECT_TRUE(canvas->save_png(out / name));
    }
    return read(canvas->surface());
  }

  // The board, the status bar under it and the version label in the corner; the title
  // underneath them all (layer 0) is hidden by the board.
  std::vector<engine::ObjectRef> 根() {
    // Layer 1 holds the board and the labels flying over it, layer 2 the status bar and the
    // labels flying to it.
    std::vector<engine::ObjectRef> roots{UI::单例().层级[1], UI::单例().层级[2]};
    if (engine::SceneObject* 版本 = testing_support::find_object(engine->world(), "版本信息")) roots.push_back(版本->ref());
    return roots;
  }

  // Every outline under the board, on or off.
  void 描边(bool on) {
    for (engine::ObjectRef root : 根())
      engine->world().visit(root, [&](engine::SceneObject& o) {
        if (auto* outline = o.get_component<engine::Outline>()) outline->set_enabled(on);
      });
  }

  // Draws the board as it is and with its texts hidden, and reads every text. The picture
  // without texts is kept for a second reading of the same board.
  std::vector<Reading> 读(const std::string& name, bool same_board = false) {
    std::vector<Reading> readings;
    const Picture shown = 拍(name + ".png");
    std::vector<const engine::Text*> texts = shown_texts(engine->world(), 根());
    if (!same_board) {
      std::vector<std::pair<engine::Text*, engine::Color>> colours;
      for (const engine::Text* t : texts) {
        auto* text = const_cast<engine::Text*>(t);
        colours.emplace_back(text, text->color());
        engine::Color hidden = text->color();
        hidden.a = 0;
        text->set_color(hidden);
      }
      bare = 拍(name + "_无字.png");
      for (auto& [text, c] : colours) text->set_color(c);
    }
    EXPECT_EQ(shown.width, 1080);
    if (shown.width != bare.width || shown.height != bare.height || shown.width == 0) return readings;

    engine::TextLayoutCache& layouts = *engine->text_layouts();
    for (const engine::Text* text : texts) {
      const engine::SceneObject& o = text->object();
      engine::Rect r = engine::to_top_left(engine::screen_rect(o));
      const float margin = 12;
      SDL_Rect box{static_cast<int>(r.x - margin), static_cast<int>(r.y - margin), static_cast<int>(r.width + 2 * margin),
                   static_cast<int>(r.height + 2 * margin)};
      SDL_Rect canvas{0, 0, shown.width, shown.height};
      SDL_Rect inside;
      if (!SDL_IntersectRect(&box, &canvas, &inside)) continue;
      const engine::Color c = text->display_color();
      const uint32_t own = static_cast<uint32_t>(std::lround(c.r * 255)) << 16 |
                           static_cast<uint32_t>(std::lround(c.g * 255)) << 8 | static_cast<uint32_t>(std::lround(c.b * 255));
      std::set<uint32_t> fills;
      for (const engine::TextRun& run : text->layout(layouts).runs)
        fills.insert(run.color ? (uint32_t{run.color->r} << 16 | uint32_t{run.color->g} << 8 | run.color->b) : own);
      for (uint32_t fill : fills) {
        Reading reading = measure(shown, bare, inside, fill);
        reading.what = o.name() + " \"" + app::shown_text(o).value_or("") + "\"";
        readings.push_back(reading);
      }
    }
    return readings;
  }

  static size_t 难读(const std::vector<Reading>& readings) {
    return static_cast<size_t>(std::count_if(readings.begin(), readings.end(),
                                             [](const Reading& r) { return r.glyphs < 12 || r.contrast < kReadable; }));
  }

  static std::string 报告(const std::vector<Reading>& readings, bool only_failing) {
    std::ostringstream s;
    for (const Reading& r : readings) {
      if (only_failing && r.glyphs >= 12 && r.contrast >= kReadable) continue;
      char fill[8];
      std::snprintf(fill, sizeof fill, "%06x", r.fill);
      s << "  " << r.what << " #" << fill << ": " << r.contrast << " : 1 over " << r.glyphs << " glyph pixels\n";
    }
    return s.str();
  }

  Picture bare;
  std::unique_ptr<engine::OffscreenCanvas> canvas;
  std::unique_ptr<engine::WidgetRenderer> widgets;
  std::filesystem::path out;  // where the pictures are kept, when they are
};

TEST_F(HomeContrast, EveryTextReadsAgainstWhatIsAroundItAtEveryCardLevel) {
  新生();
  wj->灵石(2680);
  打开主页(true);
  for (int32_t 等级 = 1; 等级 <= 10; ++等级) {
    SCOPED_TRACE(等级);
    摆满(等级);
    std::vector<Reading> readings = 读("对比度_" + std::to_string(等级) + "级");
    ASSERT_GT(readings.size(), 20u);
    EXPECT_EQ(报告(readings, true), "") << "level " << 等级 << ":\n" << 报告(readings, false);
    // The edges are what makes the difference: without them the deep level colours sink into
    // the card frames.
    描边(false);
    EXPECT_GT(难读(读("对比度_" + std::to_string(等级) + "级_无描边", true)), 0u) << "level " << 等级;
    描边(true);
  }
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(HomeContrast, LabelsInFlightReadOverWhateverTheyCross) {
  新生();
  wj->单位->属性->set("种植", 400);
  打开主页(true);
  摆满(3);
  wj->场景交互单位数组[7] = nullptr;
  wj->场景交互单位数组[8] = nullptr;
  wj->可探索 = true;
  wj->单位->鸿运进度(wj->单位->鸿运上限() - 1);
  页()->更新场景交互单位(0);
  帧(3);
  // A beaten monster's stones and qi, a herb's crit and its gain, a failed crack, and the first
  // fortune rewards, all in the air at once.
  wj->场景交互单位数组[4]->单位->当前战斗力(1);
  wj->单位->属性->set("阵法", 1);
  for (int32_t k : {4, 0, 5}) 点牌(k);
  帧(30);
  std::vector<Reading> readings = 读("对比度_飞行");
  std::set<std::string> 标签;
  for (const Reading& r : readings) 标签.insert(r.what.substr(0, r.what.find(' ')));
  for (const char* 名 : {"收获", "收获暴击", "破解结果", "鸿运奖励"}) EXPECT_TRUE(标签.count(名)) << 名 << " not in flight";
  EXPECT_EQ(报告(readings, true), "") << 报告(readings, false);
}

}  // namespace
