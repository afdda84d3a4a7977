// Pictures of the wealth screen over the home board and under the status bar, one per tab with
// a backpack a life might hold, to judge them as a player would. With XIUXIAN_SHOT_DIR set, the
// pictures are kept there to look at:
//   XIUXIAN_SHOT_DIR=/tmp/shots build/asan/tests/screens/wealth_tests --gtest_filter='财富截图*'
#include <cstdlib>
#include <filesystem>

#include "data/资源.h"
#include "screens/主页.h"
#include "screens/主页底部属性.h"
#include "财富夹具.h"

namespace {

class 财富截图 : public 财富夹具 {
 protected:
  bool draws() const override { return true; }
};

TEST_F(财富截图, EachTabWithARealisticBackpack) {
  const char* kept = std::getenv("XIUXIAN_SHOT_DIR");
  std::filesystem::path out = kept ? std::filesystem::path(kept) : data.path() / "shots";
  std::filesystem::create_directories(out);
  ASSERT_TRUE(open<主页底部属性>("UI/主页/主页底部属性", {}, 2));
  ASSERT_TRUE(open<主页>("UI/主页/主页"));

  // A few of every kind at several levels, one technique too dear to upgrade, one material
  // ready to refine, and a weapon of nineteen-digit power.
  int n = 0;
  for (int32_t 种类 = 0; 种类 <= 3; ++种类) {
    int 件 = 0;
    for (const auto& [k, r] : 资源::单例().道具索引字典) {
      if (r->种类 != 种类 || wj->背包->contains(k) || r->等级 % 3 != 件 % 3) continue;
      if (++件 > 6) break;
      ++n;
      put(k, [n](道具& 物) {
        if (物.种类 >= 2) 物.数量 = 1 + n % 7;
      });
    }
  }
  for (const auto& [k, r] : *wj->背包)
    if (r->种类 == 2) {
      r->数量 = 12;
      break;
    }
  const int32_t 神兵 = items(1, 1)[0];
  put(神兵, [](道具& r) { r.战斗力 = INT64_MAX, r.等级 = 10; });
  wj->灵石(880);

  ASSERT_TRUE(open_wealth());
  std::vector<std::string> names;
  for (int tab = 1; tab <= 4; ++tab) {
    const std::string name = "财富_" + std::to_string(tab) + ".png";
    // The first tab is the one shown on opening.
    const std::string show = tab == 1 ? "" : "press 财富_" + std::to_string(tab) + "\n";
    run(show + "seconds 0.2\nshot " + (out / name).string());
    names.push_back(name);
  }
  // A sale on the materials' tab, its label on the way to the stones.
  run("press 财富_3\nseconds 0.2\npress 物品列表/#0/交互按钮/按钮2/按钮2按钮\nframes 20\nshot " +
      (out / "财富_出售.png").string());
  names.push_back("财富_出售.png");
  empty_backpack();
  run("press 财富_1\nseconds 0.2\npress 财富_2\nseconds 0.2\nshot " + (out / "财富_空.png").string());
  names.push_back("财富_空.png");
  for (const std::string& name : names) {
    ASSERT_TRUE(std::filesystem::exists(out / name)) << name;
    EXPECT_GT(std::filesystem::file_size(out / name), 20000u) << name;
  }
}

}  // namespace
