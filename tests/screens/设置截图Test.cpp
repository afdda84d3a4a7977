// The settings screen as it is drawn: the committed screenshot script, and no two texts whose
// letters overlap in any of the states the screen can be in, at the design size of
// 1080 × 1920. With XIUXIAN_SHOT_DIR set, the pictures are kept there to look at:
//   XIUXIAN_SHOT_DIR=/tmp/shots build/asan/tests/screens/settings_tests --gtest_filter='设置截图*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/text/TextLayoutCache.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Placement.h"
#include "engine/ui/Text.h"
#include "设置夹具.h"

namespace {

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class 设置截图 : public 设置夹具 {
 protected:
  void SetUp() override {}

  struct Ink {
    std::string path;
    engine::Rect box;  // layout space
  };

  // The boxes of the laid-out letters of every text shown on the settings panel.
  std::vector<Ink> inks() {
    std::vector<Ink> out;
    engine::TextLayoutCache* cache = engine->text_layouts();
    if (!cache) return out;
    设置* 面 = settings();
    if (!面) return out;
    engine->world().visit(面->object_ref(), [&](engine::SceneObject& o) {
      if (!o.active_in_hierarchy() || o.destroy_pending() || o.name() == "收获") return;
      auto* t = o.get_component<engine::Text>();
      if (!t || !t->enabled() || !t->shown() || engine::group_state(o).alpha <= 0) return;
      const engine::Placement p = engine::placement(o);
      const engine::TextLayout& layout = t->layout(*cache);
      const float top = p.rect.y + p.rect.height;
      for (const engine::TextRun& run : layout.runs) {
        if (run.width <= 0) continue;
        const engine::Vec2 a = p.to_screen.apply({p.rect.x + run.x, top - run.y - run.height});
        const engine::Vec2 b = p.to_screen.apply({p.rect.x + run.x + run.width, top - run.y});
        out.push_back({o.name() + " \"" + t->text() + "\"",
                       engine::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)}});
      }
    });
    return out;
  }

  void expect_no_overlap(const char* state) {
    SCOPED_TRACE(state);
    const std::vector<Ink> all = inks();
    ASSERT_GT(all.size(), 20u) << "the texts were laid out";
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t j = i + 1; j < all.size(); ++j) {
        if (all[i].path == all[j].path) continue;  // lines of one text
        const engine::Rect& a = all[i].box;
        const engine::Rect& b = all[j].box;
        const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
        const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
        EXPECT_FALSE(w > 1 && h > 1) << all[i].path << " overlaps " << all[j].path;
      }
  }
};

TEST_F(设置截图, TheScriptDrawsTheScreen) {
  const char* kept = std::getenv("XIUXIAN_SHOT_DIR");
  std::filesystem::path out = kept ? std::filesystem::path(kept) : data.path() / "shots";
  std::filesystem::create_directories(out);
  std::string script = slurp(std::filesystem::path(XIUXIAN_SETTINGS_SCRIPTS) / "设置截图.script");
  ASSERT_FALSE(script.empty());
  start_game("2024-05-01 18:47:51", true);
  // The fixture agreed to the consent scene already; the script's first step is that press.
  std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(out);
  run(script.substr(script.find("press UI/首页/首页/0")));
  std::filesystem::current_path(here);
  for (const char* name : {"设置.png", "设置_领取.png"}) {
    ASSERT_TRUE(std::filesystem::exists(out / name)) << name;
    EXPECT_GT(std::filesystem::file_size(out / name), 20000u) << name;
  }
}

TEST_F(设置截图, NoTwoTextsOverlapInAnyState) {
  start_game("2024-05-01 00:00:01");
  begin_life_and_open();
  expect_no_overlap("as first opened");
  // The widest things each text can show: the longest countdown, both switches on at the top
  // volume, the longest answer, and a box full of the widest letters.
  set_clock("2024-05-01 00:00:00");
  run("press 0\nframes 1");
  EXPECT_EQ(text("倒计时"), "24:00:00");
  drag_slider("音乐音量条", 1.0f);
  drag_slider("音效音量条", 1.0f);
  run("press 1\nseconds 0.3\ntype 礼包码输入框 kwpt357\npress 兑换\nseconds 1.2");
  expect_no_overlap("claimed, switched on, answered");
  run("type 礼包码输入框 " + std::string(32, 'W') + "\nframes 1");
  expect_no_overlap("a full box");
  run("type 礼包码输入框 全属性天赋+10领取成功请勿重复领取该礼包请输入正确的礼包码\nframes 1");
  expect_no_overlap("a box full of characters");
}

}  // namespace
