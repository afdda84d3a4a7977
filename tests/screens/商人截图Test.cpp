// Pictures of the merchant and the map selection over the home board and under the status bar, to judge them as a
// player would. With XIUXIAN_SHOT_DIR set, the pictures are kept there to look at:
//   XIUXIAN_SHOT_DIR=/tmp/shots build/h-x/tests/screens/shop_map_tests --gtest_filter='商人截图*'
#include <cstdlib>
#include <filesystem>

#include "data/资源.h"
#include "screens/主页.h"
#include "screens/主页底部属性.h"
#include "screens/商人.h"
#include "screens/地图面板.h"
#include "商人夹具.h"

namespace {

class 商人截图 : public 商人夹具 {
 protected:
  bool draws() const override { return true; }
};

TEST_F(商人截图, TheMerchantAndTheMapsOverTheHomeBoard) {
  const char* kept = std::getenv("XIUXIAN_SHOT_DIR");
  std::filesystem::path out = kept ? std::filesystem::path(kept) : data.path() / "shots";
  std::filesystem::create_directories(out);
  ASSERT_TRUE(open<主页底部属性>("UI/主页/主页底部属性", {}, 2));
  ASSERT_TRUE(open<主页>("UI/主页/主页"));

  // One good of every kind, at several levels.
  std::vector<int32_t> 货;
  int32_t 想要[] = {0, 1, 2, 3};
  for (int32_t 种类 : 想要)
    for (const auto& [k, r] : 资源::单例().道具索引字典)
      if (r->种类 == 种类 && r->等级 == 种类 + 2) {
        货.push_back(k);
        break;
      }
  货.push_back(first_item(3, 4));
  auto 牌 = merchant_card(货);
  wj->灵石(5000);
  ASSERT_TRUE(open<商人>(商人::路径, [牌](商人* 面) {
    if (面) 面->初始化(牌);
  }));
  run("frames 2\nshot " + (out / "商人.png").string() + "\npress 物品列表/#0/购买\nframes 1\nshot " +
      (out / "商人_购买.png").string() + "\npress 离开\nframes 2");

  auto 空 = merchant_card({});
  ASSERT_TRUE(open<商人>(商人::路径, [空](商人* 面) {
    if (面) 面->初始化(空);
  }));
  run("shot " + (out / "商人_无货.png").string() + "\npress 关闭\nframes 2");

  wj->地图字典->at(1)->领主字典->clear();
  ASSERT_TRUE(open<地图面板>(地图面板::路径));
  run("press 地图列表/#2\nframes 2\nshot " + (out / "地图面板.png").string() + "\npress 返回\nframes 2\nshot " +
      (out / "地图_主页.png").string());
  for (const char* name : {"商人.png", "商人_购买.png", "商人_无货.png", "地图面板.png", "地图_主页.png"}) {
    ASSERT_TRUE(std::filesystem::exists(out / name)) << name;
    EXPECT_GT(std::filesystem::file_size(out / name), 20000u) << name;
  }
}

}  // namespace
