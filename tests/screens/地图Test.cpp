// The map selection through its real buttons: the marker on the current map, the lords mark,
// choosing another map (and the next exploration dealing on it), the marked row doing nothing,
// and closing.
#include "data/资源.h"
#include "engine/ui/Button.h"
#include "engine/ui/Placement.h"
#include "framework/方法.h"
#include "framework/方法_序列化.h"
#include "screens/主页.h"
#include "screens/地图面板.h"
#include "商人夹具.h"

namespace {

class 地图测试 : public 商人夹具 {
 protected:
  地图面板* open_maps() { return open<地图面板>(地图面板::路径); }

  std::vector<std::string> row_texts() const {
    std::vector<std::string> texts;
    for (engine::SceneObject* 行 : children_of("地图列表")) texts.push_back(text_of(*行));
    return texts;
  }

  // The row texts when the map at position `marked` of the table is the current one.
  std::vector<std::string> expected_rows(int marked) const {
    std::vector<std::string> texts;
    int i = 0;
    for (const auto& [k, 图] : *wj->地图字典) texts.push_back(图->名称.str() + (i++ == marked ? "(选中)" : ""));
    return texts;
  }
};

TEST_F(地图测试, OpeningMarksTheCurrentMapAndTheMapsThatStillHaveLords) {
  // A map whose lords have all been beaten looks like one that never had any.
  wj->地图字典->at(2)->领主字典->clear();
  wj->地图 = wj->地图字典->at(4);
  ASSERT_TRUE(open_maps());

  EXPECT_EQ(row_texts(), expected_rows(4));
  std::vector<engine::SceneObject*> 行 = children_of("地图列表");
  ASSERT_EQ(static_cast<int32_t>(行.size()), wj->地图字典->size());
  int i = 0;
  for (const auto& [k, 图] : *wj->地图字典) {
    SCOPED_TRACE(图->名称.str());
    EXPECT_EQ(行[i]->find_child("解锁等级")->active_self(), !图->领主字典->empty());
    EXPECT_EQ(text_of(*行[i]->find_child("等级")), std::to_string(图->参考等级) + "级");
    ++i;
  }
  EXPECT_FALSE(行[0]->find_child("解锁等级")->active_self()) << "the first map has no lords";
  EXPECT_FALSE(行[2]->find_child("解锁等级")->active_self());
  EXPECT_TRUE(行[3]->find_child("解锁等级")->active_self());
  EXPECT_EQ(counts->更新地图, 0) << "opening chooses nothing";
}

TEST_F(地图测试, ChoosingAnotherMapMovesTheMarkerAndTheMarkedRowDoesNothing) {
  ASSERT_TRUE(open_maps());
  ASSERT_EQ(row_texts(), expected_rows(0));

  run("press 地图列表/#3\nframes 2");
  EXPECT_EQ(row_texts(), expected_rows(3));
  EXPECT_EQ(wj->地图.get(), wj->地图字典->at(3).get()) << "the life's own record, not a copy";
  EXPECT_EQ(counts->更新地图, 1);
  EXPECT_TRUE(UI::单例().调用<地图面板>(地图面板::路径)) << "the panel stays open";

  run("press 地图列表/#3\nframes 2");
  EXPECT_EQ(row_texts(), expected_rows(3));
  EXPECT_EQ(wj->地图.get(), wj->地图字典->at(3).get());
  EXPECT_EQ(counts->更新地图, 1) << "the marked row raises nothing";

  // Any map of the life, the highest included: the panel sets no level of its own.
  run("press 地图列表/#9\nframes 2\npress 地图列表/#0\nframes 2");
  EXPECT_EQ(row_texts(), expected_rows(0));
  EXPECT_EQ(wj->地图.get(), wj->地图字典->at(0).get());
  EXPECT_EQ(counts->更新地图, 3);
}

TEST_F(地图测试, TheNextExplorationDealsOnTheChosenMap) {
  ASSERT_TRUE(open<主页>("UI/主页/主页"));
  ASSERT_TRUE(open_maps());
  const 地图& 九天 = *wj->地图字典->at(9);
  run("press 地图列表/#9\nframes 2\nexpect-text 地图名称 " + 九天.名称.str() + "\npress 返回\nframes 2\npress 探索\nframes 3");

  EXPECT_EQ(wj->地图.get(), &九天);
  int 查过 = 0;
  for (const auto& 牌 : wj->场景交互单位数组) {
    if (!牌) continue;
    SCOPED_TRACE(牌->类型);
    if (!牌类::持有单位(牌->类型)) {
      // Gatherables, techniques, realms and merchants: the map's level (10, the cap).
      EXPECT_EQ(牌->等级, 九天.参考等级);
      ++查过;
    } else if (牌->类型 == 牌类::领主) {
      ++查过;
      EXPECT_TRUE(九天.领主字典->contains(牌->领主索引));
      EXPECT_EQ(牌->单位->名称.str(), 九天.领主字典->at(牌->领主索引).Item1.str());
    }
  }
  EXPECT_GT(查过, 0) << "the deal holds something that tells its map";
}

TEST_F(地图测试, ALongListScrollsToItsLastMap) {
  // A life with more maps than the frame holds.
  for (int32_t k = 10; k < 16; ++k) {
    auto 图 = 方法::深拷贝(wj->地图字典->at(0));
    图->索引 = k;
    图->名称 = base::NullableString("秘地" + std::to_string(k));
    wj->地图字典->add(k, 图);
  }
  ASSERT_TRUE(open_maps());
  std::vector<engine::SceneObject*> 行 = children_of("地图列表");
  ASSERT_EQ(行.size(), 16u);
  auto* 最后 = 行.back()->get_component<engine::Button>();
  EXPECT_FALSE(engine->pointer().pressable(*最后)) << "the last row starts below the fold";

  engine->pointer().wheel(engine::screen_center(*find("Viewport")), {0, -30});
  frames(2);
  ASSERT_TRUE(engine->pointer().pressable(*最后));
  run("press 地图列表/#15\nframes 2");
  EXPECT_EQ(wj->地图->索引, 15);
  EXPECT_EQ(text_of(*行.back()), "秘地15(选中)");
}

TEST_F(地图测试, EveryButtonOfThePanelClosesIt) {
  for (const char* 按钮 : {"返回", "关闭"}) {
    SCOPED_TRACE(按钮);
    ASSERT_TRUE(open_maps());
    run(std::string("press ") + 按钮 + "\nframes 2");
    EXPECT_FALSE(UI::单例().调用<地图面板>(地图面板::路径));
    EXPECT_FALSE(find("地图列表"));
  }
  EXPECT_EQ(wj->地图.get(), wj->地图字典->at(0).get());
}

}  // namespace
