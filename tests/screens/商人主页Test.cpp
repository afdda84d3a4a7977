// The merchant and the map selection in a life as the game shows it: the status bar on layer 2
// and the home board on layer 1 above the bar's strip, reached through the merchant card and the
// bar's map button.
#include "data/资源.h"
#include "engine/core/World.h"
#include "framework/UI.h"
#include "screens/主页.h"
#include "screens/主页底部属性.h"
#include "screens/商人.h"
#include "screens/地图面板.h"
#include "商人夹具.h"

namespace {

class 商人主页测试 : public 商人夹具 {
 protected:
  void SetUp() override {
    商人夹具::SetUp();
    if (HasFatalFailure()) return;
    // As a new life opens them: the bar just before the board.
    ASSERT_TRUE(open<主页底部属性>("UI/主页/主页底部属性", {}, 2));
    ASSERT_TRUE(open<主页>("UI/主页/主页"));
  }
};

TEST_F(商人主页测试, TheBarsMapButtonChoosesWhereTheNextExplorationGoes) {
  ASSERT_TRUE(wj->可探索);
  const 地图& 落霞山 = *wj->地图字典->at(1);
  run("press 地图\npress text:" + 落霞山.名称.str() + "\nexpect-text 地图名称 " + 落霞山.名称.str() +
      "\nexpect-text 地图列表/#1 " + 落霞山.名称.str() + "(选中)\npress UI/地图/地图面板/框/返回\nframes 2");
  EXPECT_FALSE(UI::单例().调用<地图面板>(地图面板::路径));
  EXPECT_EQ(counts->更新地图, 1);

  run("press 探索\nframes 3");
  EXPECT_EQ(wj->地图.get(), &落霞山);
  for (const auto& 牌 : wj->场景交互单位数组) {
    if (!牌) continue;
    if (牌->类型 == 牌类::功法 || 牌->类型 == 牌类::商人) {
      EXPECT_EQ(牌->等级, 落霞山.参考等级);
    }
    if (!牌类::持有单位(牌->类型)) {
      EXPECT_GE(牌->等级, 落霞山.参考等级);
    }
    if (牌->类型 == 牌类::领主) {
      EXPECT_TRUE(落霞山.领主字典->contains(牌->领主索引));
    }
  }
}

TEST_F(商人主页测试, APurchaseFliesToTheBarsWealthButton) {
  const int32_t 草 = first_item(2);
  auto 牌 = merchant_card({草});
  for (int32_t i = 0; i < 15; ++i) wj->场景交互单位数组[i] = nullptr;
  wj->场景交互单位数组[0] = 牌;
  // Redraw the board with the merchant alone on it.
  UI::单例().调用<主页>("UI/主页/主页")->更新场景交互单位(0);
  wj->灵石((*牌->商人背包)[0]->价值());

  run("press 格0/普通牌子\nframes 3\npress 物品列表/#0/购买\nframes 2\nexpect-text 灵石文本 灵石：0");
  // The bar has taken the label: it flies over the bar's layer, out of the merchant's rows.
  engine::SceneObject* 标签 = find("收获");
  ASSERT_TRUE(标签);
  EXPECT_EQ(标签->parent(), UI::单例().层级[2]);
  auto* 栏 = UI::单例().调用<主页底部属性>("UI/主页/主页底部属性");
  EXPECT_EQ(栏->飞行中数量(), 1u);

  // A hundred steps of a hundredth of a second, each at least a frame.
  run("seconds 2.5");
  EXPECT_FALSE(find("收获")) << "the label is gone when it lands";
  EXPECT_EQ(栏->飞行中数量(), 0u);
  EXPECT_EQ(wj->背包->at(草)->数量, 1);
}

}  // namespace
