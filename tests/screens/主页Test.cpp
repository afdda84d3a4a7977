// The home board through the pointer: how it opens, explore, a tap on each kind of card, the
// saves those taps write, fights to victory and defeat, unlocking, lords, and flight.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/资源.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/UI.h"
#include "screens/主页.h"
#include "screens/商人.h"
#include "screens/弹框.h"
#include "主页夹具.h"

namespace {

// Adds to the fixture the checks that compare what the board shows with what its array holds, so a
// test can change the game by taps and then verify the whole board at once.
class HomeBoard : public 主页夹具 {
 protected:
  // Lifespans are counted in months: 200 reads as 16年8月, from 200 / 12 = 16 and 200 % 12 = 8.
  std::string 寿命文字() const {
    const 单位& 我 = *wj->单位;
    return std::to_string(我.当前寿命 / 12) + "年" + std::to_string(我.当前寿命 % 12) + "月/" +
           std::to_string(我.寿命上限 / 12) + "年" + std::to_string(我.寿命上限 % 12) + "月";
  }
  // What slot k shows must be what the board array holds: a card object for every unresolved
  // card, with its template, frame, face and state, and nothing else.
  void 核对牌面(const base::Array<std::shared_ptr<场景交互单位>>& 数组) {
    for (int32_t k = 0; k < 主页::格数; ++k) {
      SCOPED_TRACE("slot " + std::to_string(k));
      const auto& 牌 = 数组[k];
      engine::SceneObject* o = 牌对象(k);
      // An empty slot and a resolved card look alike on the board: neither may have a card object.
      if (!牌 || 牌->已交互) {
        EXPECT_EQ(o, nullptr);
        continue;
      }
      ASSERT_NE(o, nullptr);
      EXPECT_EQ(o->name(), 牌类::持有单位(牌->类型) ? "敌人牌子" : "普通牌子");
      EXPECT_EQ(文字(o->find_child("文本")), 牌->名称());
      auto* 按钮 = o->get_component<engine::Button>();
      EXPECT_EQ(按钮->interactable(), 牌->可交互);
      EXPECT_EQ(o->find_child("锁定")->active_self(), !牌->可交互);
      // The dictionary must point at the button now in the slot; an entry left from an earlier
      // deal would differ here.
      EXPECT_EQ(页()->交互按钮字典.at(k).get(), 按钮);
    }
  }
  static std::string 框图(const engine::SceneObject* o) { return o->get_component<engine::Image>()->sprite_path(); }
  // Searches the whole world and not just the slots, so a card that was dealt but never placed or
  // removed is counted too.
  int 卡牌数() const { return static_cast<int>(全部("普通牌子").size() + 全部("敌人牌子").size()); }
};

// The save says the player is inside a realm, yet the board must open on the main array, with the
// plain map name and 探索 shown.
TEST_F(HomeBoard, OpensOnTheMainBoardWithItsCountersEvenWhenSavedInsideARealm) {
  新生();
  摆牌({{0, 牌(牌类::药草)}, {1, 牌(牌类::矿石)}, {2, 牌(牌类::灵气)}, {3, 牌(牌类::功法)}, {4, 牌(牌类::秘境)},
        {5, 牌(牌类::商人)}, {7, 怪物牌(牌类::中立单位, 50)}});
  wj->在秘境 = true;
  wj->灵石(1234);
  打开主页();
  EXPECT_EQ(文字("灵石文本"), "灵石：1234");
  EXPECT_EQ(文字("寿命文本"), 寿命文字());
  EXPECT_EQ(文字("地图名称"), "青石村");
  EXPECT_EQ(文字("鸿运进度文本"), "0/100");
  核对牌面(wj->场景交互单位数组);
  // The neutral monster at 7 locks the column above it.
  EXPECT_FALSE(wj->场景交互单位数组[4]->可交互);
  EXPECT_FALSE(wj->场景交互单位数组[1]->可交互);
  const char* 框[] = {"药草", "矿石", "灵气", "功法", "秘境", "商人"};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(框图(牌对象(k)), std::string("art/牌子/") + 框[k]);
  EXPECT_EQ(框图(牌对象(7)), "art/牌子/中立");
  EXPECT_TRUE(页()->获取对象("探索").对象()->active_self());
  EXPECT_FALSE(页()->获取对象("逃跑").对象()->active_self());
  ASSERT_FALSE(地图按钮记录.empty());
  // No event may have switched the map button off, since no hostile monster or lord is on the
  // board.
  EXPECT_EQ(std::count(地图按钮记录.begin(), 地图按钮记录.end(), false), 0);
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(HomeBoard, ExploreAgesAMonthFillsFortuneAndDealsANewBoardWithoutSaving) {
  新生();
  打开主页();
  const size_t 存档数 = 存档记录.size();
  const int64_t 年龄 = wj->单位->当前寿命;
  // These copies keep the old cards alive, so a newly dealt card cannot reuse the address of an
  // old one and be mistaken for it in the comparison below.
  std::vector<std::shared_ptr<场景交互单位>> 旧牌面(wj->场景交互单位数组.begin(), wj->场景交互单位数组.end());
  点("探索");
  帧(3);
  EXPECT_EQ(wj->单位->当前寿命, 年龄 + 1);
  EXPECT_EQ(文字("寿命文本"), 寿命文字());
  // A new player starts at 0, so one exploration shows as 1/100.
  EXPECT_EQ(wj->单位->鸿运进度(), 1);
  EXPECT_EQ(文字("鸿运进度文本"), "1/100");
  for (int32_t k = 0; k < 主页::格数; ++k)
    if (wj->场景交互单位数组[k]) {
      EXPECT_NE(wj->场景交互单位数组[k], 旧牌面[static_cast<size_t>(k)]) << k;
    }
  核对牌面(wj->场景交互单位数组);
  EXPECT_EQ(存档记录.size(), 存档数) << "exploring writes no save";
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(HomeBoard, CardObjectsOfAnOlderBoardOrAClosedPanelAreDestroyedOnArrival) {
  新生();
  打开主页();
  // The second deal comes before the first deal's objects arrive.
  点("探索");
  点("探索");
  帧(4);
  核对牌面(wj->场景交互单位数组);
  // Counts the cards that should be visible; more objects than this would mean that those of the
  // first deal stayed.
  int 现有 = 0;
  for (const auto& 牌 : wj->场景交互单位数组) 现有 += 牌 && !牌->已交互;
  EXPECT_EQ(卡牌数(), 现有);
  EXPECT_EQ(static_cast<int>(页()->交互按钮字典.size()), 现有);

  // The panel closes in the frame that asked for a new board.
  engine::PointerInput& 指针 = engine->pointer();
  // The point must be worked out beforehand, while the board is still open.
  engine::Vec2 探索点 = *指针.press_point(*页()->获取组件<engine::Button>("探索"));
  // Press, release and close are posted as one input, so no frame passes between the tap that asks
  // for new cards and the closing of the panel they belong to.
  loop->post_input([&] {
    指针.press(探索点);
    指针.release(探索点);
    UI::单例().关闭("UI/主页/主页");
  });
  帧(4);
  EXPECT_EQ(页(), nullptr);
  EXPECT_EQ(卡牌数(), 0);
  EXPECT_EQ(engine->error_count(), 0u);
}

// With the three skills at 0 no crit multiplies the yield, so each amount is exact and can be
// checked as a fixed number.
TEST_F(HomeBoard, EachGatheredCardCostsAMonthPaysOnceAndEndsWithTheSave) {
  新生({.智慧 = 0, .种植 = 0, .采矿 = 0});
  摆牌({{0, 牌(牌类::药草)}, {1, 牌(牌类::矿石)}, {2, 牌(牌类::灵气, 2)}, {3, 牌(牌类::功法)}});
  打开主页();
  // 目标 is the place the reward's label is expected to fly to.
  struct 情形 {
    int32_t 格;
    const char* 目标;
  };
  for (const 情形& c : {情形{0, "财富"}, 情形{1, "财富"}, 情形{2, "灵气"}, 情形{3, "财富"}}) {
    SCOPED_TRACE("slot " + std::to_string(c.格));
    auto 牌 = wj->场景交互单位数组[c.格];
    const int64_t 年龄 = wj->单位->当前寿命;
    const int64_t 灵气 = wj->单位->天地灵气();
    // A qi card carries no item, so -1 marks that there is no bag entry to look up.
    const int32_t 索引 = 牌->道具 ? 牌->道具->索引 : -1;
    // The bag may not hold the item yet; it then counts as 0, and the tap must bring it to 1.
    const int32_t 原有 = 索引 >= 0 && wj->背包->contains(索引) ? wj->背包->at(索引)->数量 : 0;
    const size_t 存档数 = 存档记录.size();
    点牌(c.格);
    EXPECT_EQ(wj->单位->当前寿命, 年龄 + 1);
    EXPECT_TRUE(牌->已交互);
    EXPECT_EQ(牌对象(c.格), nullptr);
    EXPECT_EQ(牌->数量, 牌->类型 == 牌类::灵气 ? 3 : 1) << "no crit with skill 0; a level-2 qi card gives 3";
    if (牌->类型 == 牌类::灵气) {
      EXPECT_EQ(wj->单位->天地灵气(), 灵气 + 3);
    } else if (牌->类型 == 牌类::功法) {
      EXPECT_TRUE(wj->背包->contains(索引));
    } else {
      EXPECT_EQ(wj->背包->at(索引)->数量, 原有 + 1);
    }
    ASSERT_FALSE(道具飞行记录.empty());
    EXPECT_EQ(道具飞行记录.back(), std::make_pair(牌->飞行道具名称(), std::string(c.目标)));
    // Exactly one save per tap: the new record sits at the old size of the list.
    ASSERT_EQ(存档记录.size(), 存档数 + 1);
    // Anything the tap changed after writing the save would make the two texts differ.
    EXPECT_EQ(存档JSON(存档数), 内存JSON()) << "the save holds the tap's whole outcome";
  }
  // A redraw shows none of them again.
  页()->更新场景交互单位(0);
  帧(3);
  EXPECT_EQ(卡牌数(), 0);
  EXPECT_EQ(engine->error_count(), 0u);
}

// With 阵法 at 1000 the crack is expected to succeed. Follows the player into the realm and out
// again, checking that time passes on entering and leaving but not for a card inside.
TEST_F(HomeBoard, ACrackedRealmShowsItsBoardWhoseCardsCostNoTime) {
  新生({.阵法 = 1000});
  摆牌({{4, 牌(牌类::秘境)}, {5, 牌(牌类::药草)}});
  打开主页();
  const int64_t 年龄 = wj->单位->当前寿命;
  点牌(4);
  帧(3);
  EXPECT_TRUE(wj->在秘境);
  EXPECT_EQ(wj->单位->当前寿命, 年龄 + 1);
  // The realm has an array of its own; the board must now show that one in place of the main
  // array.
  核对牌面(wj->破解秘境交互数组);
  EXPECT_EQ(文字("地图名称"), "青石村·秘境中");
  EXPECT_EQ(存档JSON(存档记录.size() - 1), 内存JSON());
  const size_t 存档数 = 存档记录.size();
  点牌(0);
  EXPECT_EQ(wj->单位->当前寿命, 年龄 + 1) << "a realm's card costs no month";
  EXPECT_TRUE(wj->破解秘境交互数组[0]->已交互);
  EXPECT_EQ(存档记录.size(), 存档数 + 1);
  // Leaving by exploring costs a month and deals a new main board.
  点("探索");
  帧(3);
  EXPECT_EQ(wj->单位->当前寿命, 年龄 + 2);
  核对牌面(wj->场景交互单位数组);
  EXPECT_EQ(文字("地图名称"), "青石村");
  EXPECT_EQ(engine->error_count(), 0u);
}

// Opening the shop writes a save although no time passes, and the card is not used up by the
// visit.
TEST_F(HomeBoard, AMerchantOpensItsScreenWithoutCostingAMonth) {
  新生();
  摆牌({{0, 牌(牌类::商人)}});
  打开主页();
  const int64_t 年龄 = wj->单位->当前寿命;
  const size_t 存档数 = 存档记录.size();
  点牌(0);
  帧(3);
  EXPECT_EQ(wj->单位->当前寿命, 年龄);
  EXPECT_EQ(存档记录.size(), 存档数 + 1);
  ASSERT_NE(UI::单例().调用<商人>("UI/商人/商人"), nullptr);
  // The card stays and opens the merchant again once its screen is closed.
  EXPECT_NE(牌对象(0), nullptr);
  EXPECT_EQ(engine->error_count(), 0u);
}

// The slots form rows of three, so the one above slot k is k - 3. Beating the monster at 10 frees
// 7 and 4 and stops there, since 4 holds a neutral monster itself; beating that one then frees 1.
TEST_F(HomeBoard, BeatingANeutralMonsterUnlocksItsColumnUpToTheNextNeutralMonster) {
  新生();
  摆牌({{1, 牌(牌类::药草)}, {4, 怪物牌(牌类::中立单位, 1)}, {7, 牌(牌类::矿石)}, {10, 怪物牌(牌类::中立单位, 1)}, {2, 怪物牌(牌类::中立单位, 1)}});
  打开主页();
  for (int32_t k : {1, 4, 7}) EXPECT_FALSE(页()->交互按钮字典.at(k)->interactable()) << k;
  点牌(10);
  帧();
  EXPECT_TRUE(wj->场景交互单位数组[10]->已交互);
  for (int32_t k : {4, 7}) {
    EXPECT_TRUE(wj->场景交互单位数组[k]->可交互) << k;
    EXPECT_TRUE(页()->交互按钮字典.at(k)->interactable()) << k;
    EXPECT_FALSE(牌对象(k)->find_child("锁定")->active_self()) << k;
  }
  EXPECT_FALSE(wj->场景交互单位数组[1]->可交互) << "the next neutral monster keeps its column locked";
  点牌(4);
  帧();
  EXPECT_TRUE(页()->交互按钮字典.at(1)->interactable());
  // One in the top row unlocks nothing.
  点牌(2);
  帧();
  EXPECT_TRUE(wj->场景交互单位数组[2]->已交互);
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(HomeBoard, AFightIsOneExchangePerTapAndEachTapSavesBeforeTheMonsterAnswers) {
  新生();
  const int64_t 我的 = wj->单位->当前战斗力();
  // Half the player's power makes a fight that takes more than one tap and that the player still
  // wins.
  const int64_t 怪的 = 我的 / 2;
  摆牌({{4, 怪物牌(牌类::敌对单位, 怪的)}});
  auto 怪 = wj->场景交互单位数组[4];
  打开主页();
  // A living enemy swaps 探索 for 逃跑 and turns the map button off; winning must undo all three.
  EXPECT_FALSE(页()->获取对象("探索").对象()->active_self());
  EXPECT_TRUE(页()->获取对象("逃跑").对象()->active_self());
  EXPECT_EQ(地图按钮记录.back(), false);
  const int64_t 灵石 = wj->灵石();
  int 回合 = 0;
  // The bound of 40 rounds keeps a fight that makes no progress from looping without end.
  while (!怪->已交互 && 回合 < 40) {
    ++回合;
    const int64_t 怪前 = 怪->单位->当前战斗力();
    const int64_t 我前 = wj->单位->当前战斗力();
    const int64_t 年龄 = wj->单位->当前寿命;
    const size_t 存档数 = 存档记录.size();
    点牌(4);
    EXPECT_EQ(wj->单位->当前寿命, 年龄 + 1);
    // The blow depends on the power the player had before the tap, and the monster's power stops
    // at 0.
    EXPECT_EQ(怪->单位->当前战斗力(), std::max<int64_t>(0, 怪前 - 主页::伤害(我前)));
    // 点牌 steps just one frame, which is why the state between the blow and the answer can be seen
    // here.
    EXPECT_EQ(wj->单位->当前战斗力(), 我前) << "the answer comes a frame later";
    ASSERT_EQ(存档记录.size(), 存档数 + 1);
    const std::string 打后 = 内存JSON();
    EXPECT_EQ(存档JSON(存档数), 打后);
    if (!怪->已交互) {
      EXPECT_EQ(文字(牌对象(4)->find_child("文本")), 怪->名称()) << "the face shows the new power";
    }
    帧();
    // The monster answers with the power it has left after the blow, not with what it had before.
    EXPECT_EQ(wj->单位->当前战斗力(), 我前 - 主页::伤害(怪->单位->当前战斗力()));
    // An answer of zero damage changes nothing, and the memory then still equals the save.
    if (wj->单位->当前战斗力() != 我前) {
      EXPECT_NE(内存JSON(), 打后) << "the answer waits for the next save";
    }
    // A defeat ends the loop here, and the check after it reports that the fight was not won.
    if (wj->单位->当前战斗力() <= 0) break;
  }
  ASSERT_TRUE(怪->已交互) << "the fight should be won in " << 回合 << " taps";
  EXPECT_GT(回合, 1);
  EXPECT_TRUE(wj->可探索);
  EXPECT_EQ(牌对象(4), nullptr);
  EXPECT_TRUE(页()->获取对象("探索").对象()->active_self());
  EXPECT_EQ(地图按钮记录.back(), true);
  EXPECT_EQ(wj->灵石(), 灵石 + 怪->灵石奖励());
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(HomeBoard, ALostFightOpensTheDefeatDialog) {
  新生();
  摆牌({{4, 怪物牌(牌类::敌对单位, 100000000)}});
  打开主页();
  点牌(4);
  // The answer comes a frame after the tap and the dialog has to open after that, so several
  // frames are stepped.
  帧(4);
  EXPECT_LE(wj->单位->当前战斗力(), 0);
  弹框* 框 = UI::单例().调用<弹框>("UI/弹框/弹框");
  ASSERT_NE(框, nullptr);
  EXPECT_EQ(文字(框->获取对象("标题").对象()), "战败");
  EXPECT_EQ(文字(框->获取对象("内容").对象()), "你失败了");
  EXPECT_FALSE(wj->场景交互单位数组[4]->已交互) << "the monster stays on the board";
  EXPECT_EQ(engine->error_count(), 0u);
}

// A defeated lord is removed from the dictionary of its map as well as from the board, so no later
// deal can draw it from there.
TEST_F(HomeBoard, ABeatenLordLeavesItsMapForGood) {
  新生({.体质 = 2000});
  auto 领主 = 领主牌(1);
  摆牌({{4, 领主}});
  const int32_t 索引 = 领主->领主索引;
  // A copy taken before the fight, so the expected rewards do not depend on what the victory does
  // to the card: Item3 is the qi and Item4 the spirit stones.
  const 领主信息 信息 = 领主->单位->领主属性;
  打开主页();
  ASSERT_TRUE(wj->地图->领主字典->contains(索引));
  const int64_t 灵石 = wj->灵石();
  for (int i = 0; i < 20 && !领主->已交互; ++i) {
    点牌(4);
    帧();
  }
  ASSERT_TRUE(领主->已交互);
  EXPECT_FALSE(wj->地图->领主字典->contains(索引));
  EXPECT_TRUE(wj->可探索);
  EXPECT_EQ(wj->灵石(), 灵石 + 信息.Item4);
  ASSERT_FALSE(道具飞行记录.empty());
  EXPECT_EQ(道具飞行记录.back(), std::make_pair("天地灵气×" + std::to_string(信息.Item3), std::string("灵气")));
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(HomeBoard, FleeingCostsAMonthAFailureTakesABlowAndNeitherSaves) {
  新生();
  摆牌({{4, 怪物牌(牌类::敌对单位, 200)}});
  打开主页();
  auto& 坐骑 = wj->坐骑字典->at(wj->当前坐骑);
  const size_t 存档数 = 存档记录.size();

  // The mount's Item3 decides the escape: 0 makes it fail and 1 makes it succeed, which takes the
  // chance out of both tries.
  坐骑.Item3 = 0.0f;
  const int64_t 年龄 = wj->单位->当前寿命;
  const int64_t 我前 = wj->单位->当前战斗力();
  点("逃跑");
  EXPECT_EQ(wj->单位->当前寿命, 年龄 + 1);
  // A monster of power 200 takes 20 from the player.
  EXPECT_EQ(wj->单位->当前战斗力(), 我前 - 20);
  engine::SceneObject* 结果 = 标签("逃跑结果");
  ASSERT_NE(结果, nullptr);
  EXPECT_EQ(文字(结果), "<color=#ffb3b3>逃跑失败</color>");
  EXPECT_EQ(结果->parent_object(), 页()->获取对象("中间区域").对象());
  // Measured after the frame that 点 steps itself, so the distances below count only the frames
  // stepped afterwards.
  const float 起点 = 结果->rect().anchored_position.y;
  帧(10);
  EXPECT_FLOAT_EQ(结果->rect().anchored_position.y, 起点 + 20.0f) << "two units a step";
  EXPECT_TRUE(页()->获取对象("逃跑").对象()->active_self());

  坐骑.Item3 = 1.0f;
  点("逃跑");
  帧(3);
  EXPECT_EQ(wj->单位->当前寿命, 年龄 + 2);
  EXPECT_TRUE(wj->可探索);
  EXPECT_TRUE(页()->获取对象("探索").对象()->active_self());
  // The second try's word takes the place of the first's, which would still be rising through it.
  std::vector<engine::SceneObject*> 结果们 = 全部("逃跑结果");
  ASSERT_EQ(结果们.size(), 1u);
  EXPECT_EQ(文字(结果们.back()), "<color=#ffffff>逃跑成功</color>");
  // 点 again steps one frame before the three here, so the new label is three steps of two units
  // past the point where 起点 was measured: 6.
  EXPECT_FLOAT_EQ(结果们.back()->rect().anchored_position.y, 起点 + 6.0f) << "it rises from the button";
  核对牌面(wj->场景交互单位数组);
  EXPECT_EQ(存档记录.size(), 存档数) << "fleeing writes no save";
  帧(300);
  EXPECT_TRUE(全部("逃跑结果").empty()) << "the labels end after 300 steps";
  EXPECT_EQ(engine->error_count(), 0u);
}

// With the chance at 0 the escape fails, and a single blow from a monster this strong is enough to
// bring up the same dialog as a lost fight.
TEST_F(HomeBoard, AFailedFleeCanEndInDefeat) {
  新生();
  摆牌({{4, 怪物牌(牌类::敌对单位, 100000000)}});
  打开主页();
  wj->坐骑字典->at(wj->当前坐骑).Item3 = 0.0f;
  点("逃跑");
  帧(3);
  EXPECT_NE(UI::单例().调用<弹框>("UI/弹框/弹框"), nullptr);
  EXPECT_EQ(engine->error_count(), 0u);
}


// Remembers the pictures it is asked to keep ready, with the handles it gave out.
struct 记下的常备 final : engine::AssetPreparer {
  // Weak pointers, so this record does not itself keep a handle alive; an expired one shows that
  // the board has let it go.
  std::vector<std::pair<std::string, std::weak_ptr<void>>> 图;
  bool prepare(const engine::TemplateAsset&) override { return true; }
  std::shared_ptr<void> keep_picture_ready(const engine::ImageAsset& image) override {
    // Each request gets a handle of its own. The number inside means nothing; only the lifetime is
    // watched.
    auto handle = std::make_shared<int>(0);
    图.emplace_back(image.path(), handle);
    return handle;
  }
};

// A card may be dealt any kind at any tap: while the board is open every frame a card can wear,
// the padlock and the resolved mark are kept ready, so a kind not dealt for a while is not made
// again in the frame that deals it; closing the board lets them go.
TEST_F(HomeBoard, TheBoardKeepsEveryCardPictureReadyWhileItIsOpen) {
  新生();
  打开主页();
  记下的常备 常备;
  // The board is already open, so installing the preparer must at once ask it for the pictures
  // being kept: no frame is stepped before the list is read.
  engine->assets().set_preparer(&常备);
  std::vector<std::string> 路径;
  for (const auto& [图, 句柄] : 常备.图) {
    路径.push_back(图);
    EXPECT_FALSE(句柄.expired()) << 图;
  }
  for (const char* 图 : {"art/牌子/药草", "art/牌子/领主", "art/牌子/锁定", "art/牌子/已完成"})
    EXPECT_NE(std::find(路径.begin(), 路径.end(), 图), 路径.end()) << 图;
  // The exact number also catches a picture that is asked for twice or left out of the names
  // above.
  EXPECT_EQ(路径.size(), 11u);
  UI::单例().关闭("UI/主页/主页");
  帧(2);
  for (const auto& [图, 句柄] : 常备.图) EXPECT_TRUE(句柄.expired()) << 图;
  // 常备 is a local and ends with the test, while the engine lives until the fixture is torn down,
  // so the pointer must be taken back first.
  engine->assets().set_preparer(nullptr);
  EXPECT_EQ(engine->error_count(), 0u);
}

}  // namespace
