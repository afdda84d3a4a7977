// The merchant through its real buttons: the price check, the stones, one piece into the
// backpack per purchase, the redraw and the flying label, the empty stock, and closing.
#include <map>

#include "data/资源.h"
#include "engine/ui/Button.h"
#include "engine/ui/Placement.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Text.h"
#include "screens/主页.h"
#include "screens/商人.h"
#include "商人夹具.h"

namespace {

class 商人测试 : public 商人夹具 {
 protected:
  商人* open_merchant(std::shared_ptr<场景交互单位> 牌) {
    return open<商人>(商人::路径, [牌](商人* 面) {
      if (面) 面->初始化(牌);
    });
  }

  // Every held item by index: (count, experience).
  std::map<int32_t, std::pair<int64_t, int64_t>> backpack() const {
    std::map<int32_t, std::pair<int64_t, int64_t>> held;
    for (const auto& [k, r] : *wj->背包) held[k] = {r->数量, r->经验()};
    return held;
  }
};

TEST_F(商人测试, ExactlyThePriceBuysOnePieceAndLeavesNoStones) {
  const int32_t 草 = first_item(2);
  auto 牌 = merchant_card({草});
  (*牌->商人背包)[0]->数量 = 7;  // the stock's own count does not decide how much is bought
  const int64_t 价格 = (*牌->商人背包)[0]->价值();
  ASSERT_GT(价格, 0);
  wj->灵石(价格);
  ASSERT_TRUE(open_merchant(牌));

  run("press 物品列表/#0/购买\nframes 3");

  EXPECT_EQ(wj->灵石(), 0);
  ASSERT_TRUE(wj->背包->contains(草));
  EXPECT_EQ(wj->背包->at(草)->数量, 1);
  EXPECT_EQ(counts->更新灵石, 1);
  EXPECT_EQ(counts->飞行目标, std::vector<std::string>{"财富"});
  EXPECT_EQ(counts->飞行文字, std::vector<std::string>{资源::单例().道具索引字典.at(草)->名称.str()});
  // Nobody flies the label in this test, so it stays where it popped up: on the buy button.
  engine::SceneObject* 标签 = find("收获");
  ASSERT_TRUE(标签);
  EXPECT_EQ(engine->world().get(标签->parent())->name(), "购买");
  EXPECT_TRUE(UI::单例().调用<商人>(商人::路径)) << "buying leaves the merchant open";
  EXPECT_EQ(牌->商人背包->size(), 1) << "the stock never runs out";
}

TEST_F(商人测试, DraggingTheListOverABuyButtonScrollsAndBuysNothing) {
  const int32_t 草 = first_item(2);
  auto 牌 = merchant_card(std::vector<int32_t>(12, 草));
  wj->灵石(23061);
  ASSERT_TRUE(open_merchant(牌));
  const engine::SceneObject* 钮 = find("购买");
  const engine::SceneObject* 列表 = find("物品列表");
  ASSERT_TRUE(钮 && 列表);
  const engine::Vec2 at = engine::screen_center(*钮);
  const float 之前 = 列表->rect().anchored_position.y;
  // Press on a buy button, drag the list up by 300 pixels in steps, release there.
  loop->post_input([this, at] {
    engine::PointerInput& p = engine->pointer();
    p.press(at);
    for (int dy = 30; dy <= 300; dy += 30) p.move(at + engine::Vec2{0, static_cast<float>(dy)});
    p.release(at + engine::Vec2{0, 300});
  });
  frames(3);
  EXPECT_EQ(wj->灵石(), 23061);
  EXPECT_FALSE(wj->背包->contains(草));
  EXPECT_EQ(counts->更新灵石, 0);
  EXPECT_GT(find("物品列表")->rect().anchored_position.y, 之前 + 100) << "the list scrolled";
}

TEST_F(商人测试, TooFewStonesChangeNothingAndSaySo) {
  auto 牌 = merchant_card({first_item(3), 100});
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const int64_t 价格 = (*牌->商人背包)[static_cast<int32_t>(i)]->价值();
    wj->灵石(价格 - 1);
    const auto 之前 = backpack();
    ASSERT_TRUE(open_merchant(牌));
    run("press 物品列表/#" + std::to_string(i) + "/购买\nframes 3");
    EXPECT_EQ(wj->灵石(), 价格 - 1);
    EXPECT_EQ(backpack(), 之前);
    EXPECT_EQ(counts->更新灵石, 0);
    EXPECT_TRUE(counts->飞行目标.empty());
    EXPECT_FALSE(find("收获"));
    run("expect-text 操作提示/文本 灵石不足\nseconds 2.2");
    EXPECT_FALSE(find("操作提示")) << "the note goes";
  }
}

TEST_F(商人测试, BuyingTwiceChargesTwiceAndAddsAsTheBackpackDoes) {
  // The life starts with the wooden sword (100) and one technique in its backpack.
  int32_t 功法 = -1;
  for (const auto& [k, r] : *wj->背包)
    if (r->种类 == 0) 功法 = k;
  ASSERT_GE(功法, 0);
  struct Case {
    const char* what;
    int32_t item;
    int64_t 数量增加;
    int64_t 经验增加;
  };
  const Case cases[] = {
      {"a material", first_item(2), 2, 0},
      {"a pill", first_item(3), 2, 0},
      {"a technique already held", 功法, 0, 2},
      {"a weapon already held", 100, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto 牌 = merchant_card({c.item});
    const int64_t 价格 = (*牌->商人背包)[0]->价值();
    wj->灵石(2 * 价格 + 5);
    const auto 之前 = backpack();
    const int 已更新 = counts->更新灵石;
    ASSERT_TRUE(open_merchant(牌));
    run("press 物品列表/#0/购买\nframes 2\npress 物品列表/#0/购买\nframes 2\npress 离开\nframes 2");
    EXPECT_EQ(wj->灵石(), 5);
    EXPECT_EQ(counts->更新灵石 - 已更新, 2);
    ASSERT_TRUE(wj->背包->contains(c.item));
    // An item new to the backpack starts from no pieces and experience -1.
    const auto 旧 = 之前.contains(c.item) ? 之前.at(c.item) : std::pair<int64_t, int64_t>{0, -1};
    EXPECT_EQ(wj->背包->at(c.item)->数量, 旧.first + c.数量增加);
    EXPECT_EQ(wj->背包->at(c.item)->经验(), 旧.second + c.经验增加);
    auto 其余 = backpack();
    其余.erase(c.item);
    auto 之前其余 = 之前;
    之前其余.erase(c.item);
    EXPECT_EQ(其余, 之前其余) << "nothing else in the backpack changes";
  }
}

TEST_F(商人测试, RowsShowTheGoodsInOrderAndAnEmptyStockShowsNone) {
  const std::vector<int32_t> 货 = {100, first_item(2), first_item(3, 4), first_item(0)};
  auto 牌 = merchant_card(货);
  ASSERT_TRUE(open_merchant(牌));
  std::vector<engine::SceneObject*> 行 = children_of("物品列表");
  ASSERT_EQ(行.size(), 货.size());
  for (size_t i = 0; i < 行.size(); ++i) {
    const 道具& r = *(*牌->商人背包)[static_cast<int32_t>(i)];
    // The description as the backpack shows it, but the power on a line of its own.
    std::string 介绍 = r.道具介绍();
    if (const size_t p = 介绍.find("\u3000战斗力+"); p != std::string::npos && p < 介绍.find('\n'))
      介绍.replace(p, std::string("\u3000").size(), "\n");
    EXPECT_EQ(text_of(*行[i]->find_child("介绍")), 介绍);
    if (介绍.find("战斗力+") != std::string::npos) {
      EXPECT_NE(text_of(*行[i]->find_child("介绍")).find("\n战斗力+"), std::string::npos);
    }
    EXPECT_EQ(text_of(*行[i]->find_child("价格")), std::to_string(r.价值()) + "灵石");
    EXPECT_NE(text_of(*行[i]->find_child("等级")).find(std::to_string(r.等级) + "级"), std::string::npos);
    // Every line stays inside the row's frame, four lines too.
    auto* 文字 = 行[i]->find_child("介绍")->get_component<engine::Text>();
    auto* 排版 = engine->text_layouts();
    ASSERT_TRUE(文字 && 排版);
    EXPECT_LE(文字->preferred_height(*排版), engine::rect_size(文字->object()).y) << 文字->text();
    EXPECT_LE(engine::rect_size(文字->object()).y, engine::rect_size(*行[i]).y);
  }
  EXPECT_FALSE(find("无货"));

  // The same panel filled again from an empty merchant: no rows, and the empty shelf is said.
  auto 空 = merchant_card({});
  open<商人>(商人::路径, [空](商人* 面) {
    if (面) 面->初始化(空);
  });
  EXPECT_TRUE(children_of("物品列表").empty());
  EXPECT_TRUE(find("无货"));
  // A card without any stock list at all sells nothing either.
  auto 无 = merchant_card({});
  无->商人背包.reset();
  open<商人>(商人::路径, [无](商人* 面) {
    if (面) 面->初始化(无);
  });
  EXPECT_TRUE(children_of("物品列表").empty());
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(商人测试, ALongStockScrollsToItsLastRow) {
  std::vector<int32_t> 货;
  for (const auto& [k, r] : 资源::单例().道具索引字典)
    if (货.size() < 9 && r->种类 >= 2) 货.push_back(k);
  auto 牌 = merchant_card(货);
  ASSERT_TRUE(open_merchant(牌));
  std::vector<engine::SceneObject*> 行 = children_of("物品列表");
  ASSERT_EQ(行.size(), 货.size());
  auto* 最后 = 行.back()->find_child("购买")->get_component<engine::Button>();
  EXPECT_FALSE(engine->pointer().pressable(*最后)) << "the last row starts below the fold";

  engine->pointer().wheel(engine::screen_center(*find("Viewport")), {0, -30});
  frames(2);
  ASSERT_TRUE(engine->pointer().pressable(*最后));
  const int64_t 价格 = (*牌->商人背包)[牌->商人背包->size() - 1]->价值();
  wj->灵石(价格);
  run("press 物品列表/#" + std::to_string(货.size() - 1) + "/购买\nframes 2");
  EXPECT_EQ(wj->灵石(), 0);
  EXPECT_TRUE(wj->背包->contains(货.back()));
}

TEST_F(商人测试, EveryButtonOfThePanelClosesIt) {
  for (const char* 按钮 : {"离开", "关闭"}) {
    SCOPED_TRACE(按钮);
    ASSERT_TRUE(open_merchant(merchant_card({100})));
    run(std::string("press ") + 按钮 + "\nframes 2");
    EXPECT_FALSE(UI::单例().调用<商人>(商人::路径));
    EXPECT_FALSE(find("物品列表"));
  }
}

TEST_F(商人测试, AMerchantCardOnTheHomeBoardOpensItsGoods) {
  const int32_t 草 = first_item(2);
  auto 牌 = merchant_card({100, 草});
  for (int32_t i = 0; i < 15; ++i) wj->场景交互单位数组[i] = nullptr;
  wj->场景交互单位数组[0] = 牌;
  wj->可探索 = true;
  const int64_t 价格 = (*牌->商人背包)[1]->价值();
  wj->灵石(价格 + 3);
  const int64_t 寿命 = wj->单位->当前寿命;
  ASSERT_TRUE(open<主页>("UI/主页/主页"));

  run("press 格0/普通牌子\nframes 3\npress 物品列表/#1/购买\nframes 3\n"
      "expect-text 灵石文本 灵石：3\npress 离开\nframes 2");

  EXPECT_EQ(wj->背包->at(草)->数量, 1);
  EXPECT_EQ(wj->单位->当前寿命, 寿命) << "a merchant costs no time";
  EXPECT_FALSE(UI::单例().调用<商人>(商人::路径));
  // The card stays on the board: the same merchant can be visited again.
  run("press 格0/普通牌子\nframes 3");
  EXPECT_EQ(children_of("物品列表").size(), 2u);
}

}  // namespace
