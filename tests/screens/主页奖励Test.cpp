// The home board's gains and their labels: flights that change a counter only when they land,
// crits, failed cracks, the fortune payout, and labels that never outlive the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/ui/Image.h"
#include "engine/ui/Placement.h"
#include "framework/UI.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "framework/飞行落点.h"
#include "framework/首页.h"
#include "screens/主页.h"
#include "主页夹具.h"

namespace {

class HomeRewards : public 主页夹具 {
 protected:
  engine::SceneObject* 层(int i) const { return engine->world().get(UI::单例().层级[static_cast<size_t>(i)]); }
  engine::SceneObject* 文字为(std::string_view 模板, const std::string& 内容) const {
    for (engine::SceneObject* o : 全部(模板))
      if (文字(o) == 内容) return o;
    return nullptr;
  }
  engine::SceneObject* 物件(std::string_view 名称) const { return 页()->获取对象(名称).对象(); }
  float 距离(const engine::SceneObject& a, const engine::SceneObject& b) const {
    return (位置(a) - engine::screen_center(b)).length();
  }
};

TEST_F(HomeRewards, StonesOfABeatenMonsterAreCreditedAtOnceAndShownWhenTheirLabelLands) {
  新生();
  auto 有奖 = 怪物牌(牌类::中立单位, 1);
  auto 无奖 = 怪物牌(牌类::中立单位, 1);
  无奖->奖励倍率 = 0;
  摆牌({{7, 有奖}, {8, 无奖}});
  打开主页();
  const int64_t s = 有奖->灵石奖励();
  const int64_t q = 有奖->灵气奖励();
  ASSERT_GE(s, 1);
  ASSERT_GE(q, 1);
  点牌(7);
  EXPECT_EQ(wj->灵石(), s) << "credited at the moment of the gain";
  EXPECT_EQ(文字("灵石文本"), "灵石：0") << "shown only when the label lands";
  engine::SceneObject* 标签 = 文字为("收获", "灵石×" + std::to_string(s));
  ASSERT_NE(标签, nullptr);
  EXPECT_EQ(标签->parent_object(), 层(1));
  ASSERT_FALSE(道具飞行记录.empty());
  EXPECT_EQ(道具飞行记录.back(), std::make_pair("天地灵气×" + std::to_string(q), std::string("灵气")));
  const float 起 = 距离(*标签, *物件("灵石文本"));
  帧(50);
  EXPECT_LT(距离(*标签, *物件("灵石文本")), 起 * 0.6f);
  EXPECT_EQ(文字("灵石文本"), "灵石：0");
  帧(55);
  EXPECT_EQ(文字为("收获", "灵石×" + std::to_string(s)), nullptr);
  EXPECT_EQ(文字("灵石文本"), "灵石：" + std::to_string(s));

  // A monster that pays nothing makes no label.
  const size_t 飞行数 = 道具飞行记录.size();
  const size_t 标签数 = 全部("收获").size();
  点牌(8);
  帧();
  EXPECT_TRUE(无奖->已交互);
  EXPECT_EQ(道具飞行记录.size(), 飞行数);
  EXPECT_EQ(全部("收获").size(), 标签数);
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(HomeRewards, StonesFromOtherScreensFlyOverTheirLayerAndLandOnTheirCounter) {
  新生();
  打开主页();
  // The settings screen names the button the stones come from; the board credits them.
  事件::单例().触发事件(事件目录::灵石奖励, 控件节点{页()->交互单位容器.at(0)}, 1000);
  EXPECT_EQ(wj->灵石(), 1000);
  engine::SceneObject* 奖励 = 文字为("收获", "灵石×1000");
  ASSERT_NE(奖励, nullptr);
  EXPECT_EQ(奖励->parent_object(), 层(2));
  // The wealth screen hands over a label of its own; 1 sends it to the lifespan.
  engine::World& 世界 = engine->world();
  engine::ObjectRef 外来 = 世界.create("外来标签", 页()->交互单位容器.at(14));
  wj->单位->当前寿命 += 5;
  事件::单例().触发事件(事件目录::灵石飞行, 外来, 1);
  EXPECT_EQ(世界.get(外来)->parent_object(), 层(1));
  const float 起 = (位置(*世界.get(外来)) - engine::screen_center(*物件("寿命文本"))).length();
  帧(60);
  EXPECT_LT((位置(*世界.get(外来)) - engine::screen_center(*物件("寿命文本"))).length(), 起 * 0.5f);
  帧(50);
  EXPECT_FALSE(世界.alive(外来));
  EXPECT_EQ(文字为("收获", "灵石×1000"), nullptr);
  EXPECT_EQ(文字("灵石文本"), "灵石：1000");
  EXPECT_EQ(文字("寿命文本").rfind("0年6月/", 0), 0u) << "every landing redraws both counters";
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(HomeRewards, ACritShowsItsMultiplierShrinksAwayAndPutsTheWholeYieldInTheBag) {
  // Skill 400 makes the lowest crit tier certain.
  新生({.种植 = 400, .采矿 = 400});
  摆牌({{0, 牌(牌类::药草)}, {1, 牌(牌类::矿石)}});
  打开主页();
  for (int32_t k : {0, 1}) {
    SCOPED_TRACE(k);
    auto 牌 = wj->场景交互单位数组[k];
    点牌(k);
    ASSERT_TRUE(牌->暴击);
    EXPECT_GE(牌->暴击倍数, 2);
    EXPECT_EQ(牌->数量, 牌->暴击倍数);
    EXPECT_EQ(wj->背包->at(牌->道具->索引)->数量, 牌->数量) << "the whole yield, not one item";
    engine::SceneObject* 暴击 = 文字为("收获暴击", "暴击×" + std::to_string(牌->暴击倍数));
    ASSERT_NE(暴击, nullptr);
    EXPECT_EQ(暴击->parent_object(), engine->world().get(页()->交互单位容器.at(k)));
    EXPECT_EQ(暴击->rect().anchored_position, (engine::Vec2{0, 75}));
    auto* 字 = 暴击->get_component<engine::Text>();
    EXPECT_EQ(字->font_size(), 46);
    帧(100);
    EXPECT_EQ(字->font_size(), 38);
  }
  帧(300);
  EXPECT_TRUE(全部("收获暴击").empty());
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(HomeRewards, AFailedCrackShowsTheChanceAsAWholePercentageRoundedHalfAway) {
  struct 情形 {
    float 概率;
    const char* 文字;
  };
  for (const 情形& c : {情形{0.35f, "35%概率破解失败"}, 情形{0.125f, "13%概率破解失败"}, 情形{0.005f, "1%概率破解失败"},
                        情形{0.0f, "0%概率破解失败"}, 情形{1.0f, "100%概率破解失败"}})
    EXPECT_EQ(主页::破解失败文字(c.概率), c.文字) << c.概率;

  // Formations 125 on a level-1 realm: a chance of exactly 0.125.
  新生({.阵法 = 125});
  摆牌({{4, 牌(牌类::秘境, 1)}});
  打开主页();
  engine::SceneObject* 结果 = nullptr;
  for (int i = 0; i < 40 && !结果; ++i) {
    const int64_t 年龄 = wj->单位->当前寿命;
    点牌(4);
    EXPECT_EQ(wj->单位->当前寿命, 年龄 + 1) << "every try costs a month";
    if (wj->在秘境) {
      // Cracked after all: back to the main board and try again.
      wj->在秘境 = false;
      页()->更新场景交互单位(0);
      帧(3);
      continue;
    }
    结果 = 标签("破解结果");
  }
  ASSERT_NE(结果, nullptr);
  EXPECT_FLOAT_EQ(wj->场景交互单位数组[4]->破解概率, 0.125f);
  EXPECT_EQ(文字(结果), "13%概率破解失败");
  EXPECT_EQ(结果->parent_object(), 牌对象(4)) << "on the realm's card, which stays";
  const float 起 = 结果->rect().anchored_position.y;
  帧(10);
  EXPECT_NEAR(结果->rect().anchored_position.y, 起 + 2.0f, 1e-3);
  // A redraw takes the card and its label; the routine ends quietly.
  点("探索");
  帧(5);
  EXPECT_TRUE(全部("破解结果").empty());
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(HomeRewards, AFullFortuneBarPaysTenRewardsAtTheTenPositionsAndResets) {
  // Talent 1 keeps the paid qi from advancing the realm, so every gain stays where it landed.
  新生({.天赋 = 1});
  打开主页();
  wj->单位->鸿运进度(wj->单位->鸿运上限() - 1);
  const int64_t 灵石 = wj->灵石();
  const int64_t 灵气 = wj->单位->天地灵气();
  点("探索");
  EXPECT_EQ(wj->单位->鸿运进度(), 0);
  EXPECT_EQ(文字("鸿运进度文本"), "0/100");

  engine::SceneObject* 条 = 物件("鸿运进度条");
  struct 奖励 {
    std::string 文字;
    engine::Vec2 第一, 第二;
    int 见到 = 0;
    bool 飞行 = false;
  };
  std::map<engine::ObjectRef, 奖励> 奖励们;
  auto 看 = [&] {
    for (engine::SceneObject* o : 全部("鸿运奖励")) {
      奖励& r = 奖励们[o->ref()];
      if (r.见到 == 0) {
        r.文字 = 文字(o);
        r.第一 = 位置(*o);
        r.飞行 = o->parent_object() != 条;
      } else if (r.见到 == 1) {
        r.第二 = 位置(*o);
      }
      ++r.见到;
    }
  };
  看();
  for (int i = 0; i < 320; ++i) {
    if (i == 150) {
      EXPECT_NEAR(页()->获取组件<engine::Image>("鸿运进度条")->fill_amount(), 0.5f, 0.01f);
    }
    帧();
    看();
  }
  ASSERT_EQ(奖励们.size(), 10u);
  std::vector<std::pair<float, 奖励>> 按位置;
  const engine::Vec2 中心 = 位置(*条);
  int64_t 得灵石 = 0, 得灵气 = 0;
  for (const auto& [引用, r] : 奖励们) {
    // A flying label has made one step of a hundred when first seen, and another a frame on.
    const engine::Vec2 起点 = r.飞行 ? r.第一 * 2.0f - r.第二 : r.第一;
    EXPECT_NEAR(起点.y, 中心.y, 0.05f) << r.文字;
    按位置.emplace_back(起点.x - 中心.x, r);
    if (r.文字.rfind("灵石×", 0) == 0) {
      EXPECT_TRUE(r.飞行);
      得灵石 += std::stoll(r.文字.substr(std::string("灵石×").size()));
    } else if (r.文字.rfind("天地灵气×", 0) == 0) {
      得灵气 += std::stoll(r.文字.substr(std::string("天地灵气×").size()));
    } else {
      bool 在包里 = false;
      for (const auto& [索引, 物品] : *wj->背包) 在包里 |= 物品->名称.str() == r.文字;
      EXPECT_TRUE(在包里) << r.文字 << " is not in the bag";
    }
  }
  std::sort(按位置.begin(), 按位置.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = 0; i < 按位置.size(); ++i) EXPECT_NEAR(按位置[i].first, 263.0f - 55.0f * static_cast<float>(i), 0.05f) << i;
  EXPECT_EQ(wj->灵石() - 灵石, 得灵石);
  EXPECT_EQ(wj->单位->天地灵气() - 灵气, 得灵气);
  // The payout has ended: the bar shows the real progress again.
  EXPECT_FLOAT_EQ(页()->获取组件<engine::Image>("鸿运进度条")->fill_amount(), 0.0f);
  EXPECT_EQ(文字("鸿运进度文本"), "0/100");
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(HomeRewards, AFortuneLabelEndsBesideTheValueItUpdatesNeverOverIt) {
  新生({.天赋 = 1});
  打开主页(true);
  wj->灵石(2680);
  页()->更新灵石();
  engine::SceneObject* 灵石文本 = 物件("灵石文本");
  engine::SceneObject* 灵气文本 = 标签("灵气文本");
  ASSERT_NE(灵气文本, nullptr);
  auto 相交 = [](engine::Rect a, engine::Rect b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  auto 相距 = [](engine::Rect a, engine::Rect b) {
    return std::max({0.0f, b.x - (a.x + a.width), a.x - (b.x + b.width), b.y - (a.y + a.height), a.y - (b.y + b.height)});
  };
  // Each payout draws its own kinds; two of them show stones and qi flying for this seed.
  struct 末 {
    std::string 文字;
    engine::Rect 范围;
    float 透明 = 1;
  };
  std::map<engine::ObjectRef, 末> 标签们;
  for (int 次 = 0; 次 < 2; ++次) {
    wj->单位->鸿运进度(wj->单位->鸿运上限() - 1);
    点("探索");
    for (int i = 0; i < 420; ++i) {
      for (engine::SceneObject* o : 全部("鸿运奖励")) {
        const engine::Rect 范围 = 飞行标签范围(*o);
        const float 透明 = o->get_component<engine::Text>()->color().a;
        标签们[o->ref()] = {文字(o), 范围, 透明};
        // Ending beside a value also means never crossing it on the way.
        EXPECT_FALSE(相交(范围, 飞行标签范围(*灵石文本))) << 文字(o) << " over the stones at frame " << i;
        EXPECT_FALSE(相交(范围, 飞行标签范围(*灵气文本))) << 文字(o) << " over the qi at frame " << i;
      }
      帧();
    }
  }
  int 灵石数 = 0, 灵气数 = 0;
  for (const auto& [引用, r] : 标签们) {
    EXPECT_FALSE(engine->world().alive(引用)) << r.文字;
    const bool 是灵石 = r.文字.rfind("灵石×", 0) == 0, 是灵气 = r.文字.rfind("天地灵气×", 0) == 0;
    if (!是灵石 && !是灵气) continue;
    灵石数 += 是灵石, 灵气数 += 是灵气;
    // Its last picture: beside the value it updates, and faded out.
    EXPECT_LT(相距(r.范围, 飞行标签范围(是灵石 ? *灵石文本 : *灵气文本)), 30.0f) << r.文字;
    EXPECT_LT(r.透明, 0.1f) << r.文字;
  }
  EXPECT_GT(灵石数, 0);
  EXPECT_GT(灵气数, 0);
  EXPECT_EQ(文字("灵石文本"), "灵石：" + std::to_string(wj->灵石()));
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(HomeRewards, ReturningToTheTitleMidFlightLeavesNoLabelBehind) {
  新生();
  摆牌({{4, 怪物牌(牌类::敌对单位, 100000000)}});
  打开主页(true);
  wj->单位->鸿运进度(wj->单位->鸿运上限() - 1);
  // The tap's month fills the bar; the monster's answer ends the fight and opens the dialog.
  点牌(4);
  // Rewards fly over layer 1 to the board's stones and over layer 2 to the status bar.
  bool 飞往灵石 = false, 飞往底栏 = false;
  for (int i = 0; i < 240 && !(飞往灵石 && 飞往底栏); ++i) {
    帧();
    for (engine::SceneObject* o : 全部("鸿运奖励")) {
      飞往灵石 |= o->parent_object() == 层(1);
      飞往底栏 |= o->parent_object() == 层(2);
    }
  }
  ASSERT_TRUE(飞往灵石) << "a stone reward should be in flight to the board's counter";
  ASSERT_TRUE(飞往底栏) << "a qi or item reward should be in flight to the status bar";
  运行("press text:了却此生\nframes 2");
  EXPECT_NE(UI::单例().调用<首页>("UI/首页/首页"), nullptr);
  for (const char* 名称 : {"鸿运奖励", "收获", "收获暴击", "破解结果", "逃跑结果", "普通牌子", "敌人牌子"})
    EXPECT_TRUE(全部(名称).empty()) << 名称;
  帧(120);
  EXPECT_TRUE(全部("鸿运奖励").empty());
  EXPECT_EQ(engine->error_count(), 0u);
}

}  // namespace
