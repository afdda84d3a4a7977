// The wealth screen through its real buttons, with a small backpack laid out per test: the tabs
// and their order, the eight actions and their arithmetic, the floating texts, the rows that
// change only with their own action, and backpacks from damaged saves.
#include <climits>

#include "base/DurableFile.h"
#include "data/存档.h"
#include "data/资源.h"
#include "framework/方法.h"
#include "engine/ui/Button.h"
#include "engine/ui/Placement.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "screens/主页底部属性.h"
#include "财富夹具.h"

namespace {

using 财富测试 = 财富夹具;

// A null object counts as not shown, so a child missing from a row reads like a hidden one. An
// object already marked for destruction counts as gone too.
bool shown(engine::SceneObject* o) { return o && o->active_in_hierarchy() && !o->destroy_pending(); }

TEST_F(财富测试, TabsListByLevelThenCountAndTheShownTabIsGreyed) {
  empty_backpack();
  const std::vector<int32_t> 剑 = items(1, 2);
  put(剑[0], [](道具& r) { r.等级 = 3; });
  put(剑[1], [](道具& r) { r.等级 = 5; });
  // Equal levels are ordered by ascending count: all three are level 2, so the entries of 2, 2 and
  // 4 pieces come out as 丹[1], 丹[2], 丹[0].
  const std::vector<int32_t> 丹 = items(3, 3);
  put(丹[0], [](道具& r) { r.等级 = 2, r.数量 = 4; });
  put(丹[1], [](道具& r) { r.等级 = 2, r.数量 = 2; });
  put(丹[2], [](道具& r) { r.等级 = 2, r.数量 = 2; });  // a full tie keeps the backpack's order
  ASSERT_TRUE(open_wealth());

  EXPECT_EQ(counter("装备文本"), "装备(2)");
  EXPECT_EQ(counter("消耗文本"), "消耗(3)") << "distinct entries, not 8 pieces";
  EXPECT_EQ(counter("材料文本"), "材料(0)");
  EXPECT_EQ(counter("功法文本"), "功法(0)");
  auto 行 = row_items();
  ASSERT_EQ(行.size(), 2u);
  EXPECT_EQ(行[0]->等级, 5);
  EXPECT_EQ(行[1]->等级, 3);
  EXPECT_EQ(text_of(*rows()[0]->find_child("介绍")), 行[0]->道具介绍());
  EXPECT_FALSE(find("空空如也"));

  struct Case {
    int tab;
    std::vector<int32_t> order;
  };
  // Tab 1 comes last because the panel opens on it with its button greyed; it has to be left
  // before it can be pressed again. The empty tabs follow a filled one, so the rows of the
  // previous tab must have been cleared.
  for (const Case& c : {Case{2, {丹[1], 丹[2], 丹[0]}}, Case{3, {}}, Case{4, {}}, Case{1, {剑[1], 剑[0]}}}) {
    SCOPED_TRACE(c.tab);
    run("press 财富_" + std::to_string(c.tab) + "\nframes 2");
    for (int i = 1; i <= 4; ++i) {
      auto* 钮 = find("财富_" + std::to_string(i))->get_component<engine::Button>();
      EXPECT_EQ(钮->interactable(), i != c.tab) << "财富_" << i;
    }
    std::vector<int32_t> order;
    for (const auto& r : row_items()) order.push_back(r->索引);
    EXPECT_EQ(order, c.order);
    // An empty tab says so where the rows would be.
    EXPECT_EQ(shown(find("空空如也")), c.order.empty());
  }
}

TEST_F(财富测试, SellingAWeaponPaysHalfItsBaseValueAndKeepsItWhileSpareCopiesLast) {
  empty_backpack();
  const std::vector<int32_t> 剑 = items(1, 2);
  // The equipped weapon with one spare copy, and a second weapon held once.
  put(剑[0], [](道具& r) { r.基础价值 = 75, r.经验(1), r.数量 = 2, r.等级 = 9; });
  // Levels 9 and 1 fix the rows: the equipped weapon is row 0 until it is gone, then this one
  // moves up to row 0.
  put(剑[1], [](道具& r) { r.基础价值 = 75, r.经验(0), r.数量 = 1, r.等级 = 1; });
  wj->单位->武器 = 剑[0];
  // Half of 75 in whole stones is 37, so the balance goes 10, 47, 84 and 121 over the three sales
  // below.
  wj->灵石(10);
  ASSERT_TRUE(open_wealth());
  EXPECT_FALSE(shown(row_button(0, 1))) << "the equipped weapon's equip button is hidden";
  // The text beside the hidden button is shown in its place, which is how the row marks the
  // equipped weapon.
  EXPECT_TRUE(shown(rows()[0]->find_child("交互按钮")->find_child("按钮1")->find_child("按钮1文本")));
  EXPECT_TRUE(shown(row_button(1, 1)));

  press_row(0, 2);
  EXPECT_EQ(wj->灵石(), 47);
  EXPECT_EQ(seen->灵石飞行, (std::vector<std::pair<std::string, int32_t>>{{"灵石+37", 0}}));
  EXPECT_EQ(wj->单位->武器, 剑[0]) << "a spare copy went, the weapon stays equipped";
  EXPECT_EQ(wj->背包->at(剑[0])->数量, 1);
  // Selling the spare takes its experience point along with the piece: 1 becomes 0 as the count
  // falls from 2 to 1.
  EXPECT_EQ(wj->背包->at(剑[0])->经验(), 0);
  ASSERT_EQ(rows().size(), 2u);
  EXPECT_EQ(text_of(*rows()[0]->find_child("介绍")), wj->背包->at(剑[0])->道具介绍()) << "its row is redrawn";
  EXPECT_FALSE(shown(row_button(0, 1)));

  // The last copy of the equipped weapon: it goes, and the unit holds no weapon.
  const int 战力更新 = seen->更新战力;
  press_row(0, 2);
  EXPECT_EQ(wj->灵石(), 84);
  EXPECT_FALSE(wj->背包->contains(剑[0]));
  EXPECT_EQ(wj->单位->武器, -1);
  EXPECT_EQ(rows().size(), 1u);
  EXPECT_EQ(counter("装备文本"), "装备(1)");
  EXPECT_EQ(seen->更新战力, 战力更新 + 1);

  // Equipping the other one works with nothing hidden before it.
  press_row(0, 1);
  EXPECT_EQ(wj->单位->武器, 剑[1]);
  EXPECT_FALSE(shown(row_button(0, 1)));
  press_row(0, 2);
  EXPECT_TRUE(rows().empty());
  EXPECT_TRUE(shown(find("空空如也")));
  EXPECT_EQ(counter("装备文本"), "装备(0)");
  EXPECT_EQ(wj->灵石(), 121);
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(财富测试, TenPiecesRefineOnceAndTheProductWaitsForItsTabToBeShownAgain) {
  empty_backpack();
  const int32_t 矿 = items(2, 1, 1)[0];
  const int32_t 草 = items(2, 1, 0)[0];
  put(矿, [](道具& r) { r.数量 = 10; });
  put(草, [](道具& r) { r.数量 = 21, r.等级 = 1; });
  ASSERT_TRUE(open_wealth());
  run("press 财富_3\nframes 2");
  ASSERT_EQ(counter("材料文本"), "材料(2)");
  auto 行 = row_items();
  ASSERT_EQ(行.size(), 2u);
  // The herb was given level 1 but the ore keeps its level from the table, so which of them is
  // listed first is looked up here.
  const size_t 矿行 = 行[0]->索引 == 矿 ? 0 : 1;
  const size_t 草行 = 1 - 矿行;
  EXPECT_EQ(label(矿行, 1), "炼器");
  EXPECT_EQ(label(草行, 1), "炼丹");
  EXPECT_FALSE(shown(rows()[0]->find_child("交互按钮")->find_child("按钮1")->find_child("按钮1文本")));

  press_row(矿行, 1);
  EXPECT_FALSE(wj->背包->contains(矿));
  EXPECT_EQ(counter("材料文本"), "材料(1)");
  EXPECT_EQ(counter("装备文本"), "装备(1)") << "the counters follow the backpack at once";
  ASSERT_EQ(rows().size(), 1u);
  // The product's name flies to its tab's button, over this panel.
  engine::SceneObject* 标签 = find("收获");
  ASSERT_TRUE(标签);
  EXPECT_EQ(engine->world().get(标签->parent())->name(), "财富_1");
  const std::shared_ptr<道具> 剑 = [&] {
    for (const auto& [k, r] : *wj->背包)
      if (r->种类 == 1) return r;
    return std::shared_ptr<道具>();
  }();
  ASSERT_TRUE(剑);
  EXPECT_EQ(text_of(*标签), 剑->名称.str());
  run("seconds 2");
  EXPECT_FALSE(find("收获")) << "the label is gone after its flight";

  // The herb: 21 pieces brew twice, then the button greys at 1 piece; the row stays.
  const size_t 行号 = 0;
  // The ore's row is gone, so the herb is row 0 whichever place it had before; its count goes 21,
  // 11, 1.
  press_row(行号, 1);
  press_row(行号, 1);
  EXPECT_EQ(wj->背包->at(草)->数量, 1);
  EXPECT_FALSE(engine->pointer().pressable(*row_button(行号, 1)->get_component<engine::Button>()));
  EXPECT_EQ(text_of(*rows()[0]->find_child("介绍")), wj->背包->at(草)->道具介绍());
  int 丹数 = 0;
  // Two brews may give the same pill or two different ones, so the pieces are summed and the
  // entries are not counted.
  for (const auto& [k, r] : *wj->背包)
    if (r->种类 == 3) 丹数 += static_cast<int>(r->数量);
  EXPECT_EQ(丹数, 2);

  run("press 财富_1\nframes 2");
  ASSERT_EQ(row_items().size(), 1u);
  // This compares pointers: the row refers to the backpack's own item and not to a copy, so an
  // action on the row changes the item the life owns.
  EXPECT_EQ(row_items()[0], 剑);
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(财富测试, PillsTakeEffectAndTheirLabelsFlyToWhatTheyChanged) {
  empty_backpack();
  const int32_t 寿 = items(3, 1, 4)[0];
  const int32_t 气 = items(3, 1, 3)[0];
  const int32_t 力 = items(3, 1, 2)[0];
  // 1 year and 6 months is 18, since the lifespan limit is counted in months; the label spells
  // both parts out.
  put(寿, [](道具& r) { r.寿命年 = 1, r.寿命月 = 6, r.数量 = 2, r.等级 = 3; });
  put(气, [](道具& r) { r.天地灵气 = 7, r.数量 = 1, r.等级 = 2; });
  put(力, [](道具& r) { r.战斗力 = 5, r.数量 = 1, r.等级 = 1; });
  单位& 角色 = *wj->单位;
  const int64_t 寿命上限 = 角色.寿命上限;
  const int64_t 灵气 = 角色.天地灵气();
  // Starting 20 below full leaves room for the pill's whole 5, so the expected result is 15 below
  // full.
  角色.当前战斗力(角色.满状态战斗力() - 20);
  ASSERT_TRUE(open_wealth());
  run("press 财富_2\nframes 2");
  ASSERT_EQ(row_items().size(), 3u);
  ASSERT_EQ(row_items()[0]->索引, 寿);

  press_row(0, 1);
  EXPECT_EQ(角色.寿命上限, 寿命上限 + 18);
  EXPECT_EQ(seen->灵石飞行, (std::vector<std::pair<std::string, int32_t>>{{"寿命+1年6月", 1}}));
  EXPECT_EQ(wj->背包->at(寿)->数量, 1);
  EXPECT_EQ(rows().size(), 3u);

  // Levels 3, 2 and 1 fix the rows. Using up the qi pill removes row 1 and the power pill moves up
  // into it, so the second press on the same place takes the other pill.
  press_row(1, 1);
  EXPECT_EQ(角色.天地灵气(), 灵气 + 7);
  EXPECT_FALSE(wj->背包->contains(气));
  ASSERT_EQ(rows().size(), 2u);
  press_row(1, 1);
  EXPECT_EQ(角色.当前战斗力(), 角色.满状态战斗力() - 15);
  EXPECT_EQ(counts->飞行目标, (std::vector<std::string>{"灵气", "战斗力"}));
  EXPECT_EQ(counts->飞行文字.size(), 2u);
  EXPECT_EQ(counter("消耗文本"), "消耗(1)");

  // A sale pays half the value of one piece and takes the last one away.
  const int64_t 价值 = wj->背包->at(寿)->价值();
  // The value was read before the sale, because the entry is gone after it. Starting from 0 stones
  // makes the balance equal to the payment.
  wj->灵石(0);
  press_row(0, 2);
  EXPECT_EQ(wj->灵石(), 价值 / 2);
  EXPECT_FALSE(wj->背包->contains(寿));
  EXPECT_EQ(seen->灵石飞行.back(), (std::pair<std::string, int32_t>{"灵石+" + std::to_string(价值 / 2), 0}));
  EXPECT_TRUE(shown(find("空空如也")));
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(财富测试, TechniquesEquipInTurnAndUpgradeOnlyWithTheStones) {
  empty_backpack();
  const std::vector<int32_t> 功 = items(0, 2);
  // One layer each, worth 10 a layer, an empty bar of 5: an upgrade costs 50.
  auto 甲 = put(功[0], [](道具& r) { r.等级 = 5, r.价值(10), r.经验(0), r.经验上限 = 5, r.数量 = 1; });
  auto 乙 = put(功[1], [](道具& r) { r.等级 = 4, r.价值(10), r.经验(0), r.经验上限 = 5, r.数量 = 1; });
  wj->单位->功法 = 功[0];
  // 70 stones pay for one upgrade at 50 and leave 20, too few for a second on either row.
  wj->灵石(70);
  ASSERT_TRUE(open_wealth());
  run("press 财富_4\nframes 2");
  ASSERT_EQ(row_items(), (std::vector<std::shared_ptr<道具>>{甲, 乙}));
  EXPECT_FALSE(shown(row_button(0, 1)));
  EXPECT_TRUE(shown(row_button(1, 1)));
  EXPECT_EQ(label(0, 2), "升级");

  press_row(1, 1);
  EXPECT_EQ(wj->单位->功法, 功[1]);
  EXPECT_TRUE(shown(row_button(0, 1))) << "the first technique can be equipped again";
  EXPECT_FALSE(shown(row_button(1, 1)));

  const int64_t 战力 = 乙->战斗力;
  press_row(1, 2);
  EXPECT_EQ(wj->灵石(), 20);
  EXPECT_EQ(乙->数量, 2) << "one more layer";
  EXPECT_EQ(乙->经验(), 0) << "paid with stones, not experience";
  EXPECT_GT(乙->战斗力, 战力);
  EXPECT_EQ(text_of(*rows()[1]->find_child("介绍")), 乙->道具介绍());
  EXPECT_FALSE(engine->pointer().pressable(*row_button(1, 2)->get_component<engine::Button>()))
      << "its row was redrawn with too few stones left";
  // The other row was built while the stones sufficed and still looks it; pressing it now
  // must not run the stones below zero.
  auto* 旧钮 = row_button(0, 2)->get_component<engine::Button>();
  // The button must still be pressable here, otherwise the next press would not test the check on
  // the stones. That press is refused, and it also greys the button.
  ASSERT_TRUE(engine->pointer().pressable(*旧钮));
  press_row(0, 2);
  EXPECT_EQ(wj->灵石(), 20);
  EXPECT_EQ(甲->数量, 1);
  EXPECT_FALSE(engine->pointer().pressable(*旧钮));
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(财富测试, ALongListScrollsBackToTheTopWhenATabIsShownAgain) {
  empty_backpack();
  // Nine entries overflow the visible list. Three pieces of each keep the last row in place when
  // one piece is sold from it.
  for (int32_t k : items(2, 9)) put(k, [](道具& r) { r.数量 = 3; });
  for (int32_t k : items(3, 9)) put(k, [](道具& r) { r.数量 = 3; });
  ASSERT_TRUE(open_wealth());
  run("press 财富_3\nframes 2\nseconds 0.2");
  ASSERT_EQ(rows().size(), 9u);
  auto* 最后 = row_button(8, 2)->get_component<engine::Button>();
  EXPECT_FALSE(engine->pointer().pressable(*最后)) << "the last row starts below the fold";
  auto* 列表 = find("列表")->get_component<engine::ScrollView>();
  EXPECT_FLOAT_EQ(列表->normalized_position().y, 1.0f);

  engine->pointer().wheel(engine::screen_center(*find("Viewport")), {0, -30});
  frames(2);
  ASSERT_TRUE(engine->pointer().pressable(*最后));
  const int64_t 价值 = row_items()[8]->价值();
  wj->灵石(0);
  press_row(8, 2);
  EXPECT_EQ(wj->灵石(), 价值 / 2);

  // After one frame the list is not yet at the top, and after a further 0.15 seconds it is. Code
  // that reads the position right after a tab switch would not see the final one.
  run("press 财富_2\nframes 1");
  EXPECT_LT(列表->normalized_position().y, 1.0f) << "the list is scrolled a moment later";
  run("seconds 0.15");
  EXPECT_FLOAT_EQ(列表->normalized_position().y, 1.0f);

  // A drag that starts on a row's button scrolls the list and sells nothing.
  const int64_t 灵石 = wj->灵石();
  engine::PointerInput& 指针 = engine->pointer();
  engine::Vec2 点 = engine::screen_center(*row_button(0, 2));
  指针.press(点);
  // Ten steps of 40 move the pointer 400 away from the button, with a frame after each so that the
  // movement is handled gradually, as a drag, before the release.
  for (int i = 0; i < 10; ++i) {
    点.y += 40;
    指针.move(点);
    frames(1);
  }
  指针.release(点);
  frames(2);
  EXPECT_LT(列表->normalized_position().y, 1.0f);
  EXPECT_EQ(wj->灵石(), 灵石);
  EXPECT_EQ(row_items()[0]->数量, 3);
}

TEST_F(财富测试, NineteenDigitsShrinkTheDescriptionInsteadOfSpilling) {
  empty_backpack();
  const std::vector<int32_t> 剑 = items(1, 2);
  put(剑[0], [](道具& r) {
    // The largest 64-bit number has 19 digits, so these fields ask for the widest positive figures
    // an item can hold.
    r.等级 = 9, r.战斗力 = INT64_MAX, r.武器星级 = INT64_MAX, r.经验(0), r.经验上限 = INT64_MAX;
  });
  put(剑[1], [](道具& r) { r.等级 = 1; });
  ASSERT_TRUE(open_wealth());
  ASSERT_EQ(rows().size(), 2u);
  auto* 长 = rows()[0]->find_child("介绍")->get_component<engine::Text>();
  auto* 短 = rows()[1]->find_child("介绍")->get_component<engine::Text>();
  EXPECT_NE(长->text().find("9223372036854775807"), std::string::npos) << 长->text();
  auto* 排版 = engine->text_layouts();
  ASSERT_TRUE(排版);
  for (auto* 文字 : {长, 短}) {
    const engine::Vec2 框 = engine::rect_size(文字->object());
    EXPECT_LE(文字->preferred_width(*排版), 框.x) << 文字->text();
    EXPECT_LE(文字->preferred_height(*排版), 框.y) << 文字->text();
  }
  EXPECT_LT(长->font_size(), 短->font_size()) << "only the long one shrank";
}

TEST_F(财富测试, ADamagedBackpackShowsWhatItCanAndLosesNothing) {
  empty_backpack();
  const std::vector<int32_t> 丹 = items(3, 2, 3);
  const std::vector<int32_t> 料 = items(2, 2);
  const int32_t 剑 = items(1, 1)[0];
  put(丹[0], [](道具& r) { r.数量 = 0; });
  put(丹[1], [](道具& r) { r.数量 = -5; });
  put(料[0], [](道具& r) { r.数量 = -1; });
  // A value at the limit sells for the most a sale can pay; a negative one for nothing.
  put(料[1], [](道具& r) { r.数量 = 1, r.价值(INT64_MIN); });
  put(剑, [](道具& r) { r.基础价值 = INT64_MIN, r.经验(0); });
  // A copy of the sword with kind 9 belongs to none of the four tabs, and the entry added after it
  // holds no item at all. Neither may be listed or raise an error, which leaves the sword as the
  // one row.
  auto 怪 = 方法::深拷贝(资源::单例().道具索引字典.at(剑));
  怪->种类 = 9;
  wj->背包->add(777777, 怪);
  wj->背包->add(555555, nullptr);
  wj->单位->武器 = 424242;  // not in the backpack
  // At 5 below the largest balance, a payment above 5 could not be added without overflowing, and
  // a negative one would lower it. The balance staying put shows that the sale paid 0.
  wj->灵石(INT64_MAX - 5);
  ASSERT_TRUE(open_wealth());
  EXPECT_EQ(engine->error_count(), 0u);
  EXPECT_EQ(rows().size(), 1u);
  EXPECT_TRUE(shown(row_button(0, 1))) << "nothing listed is equipped";

  // A weapon read back with a negative base value sells for nothing rather than costing.
  press_row(0, 2);
  EXPECT_EQ(wj->灵石(), INT64_MAX - 5);
  EXPECT_FALSE(wj->背包->contains(剑));

  run("press 财富_2\nframes 2");
  ASSERT_EQ(rows().size(), 2u);
  for (size_t k = 0; k < 2; ++k)
    for (int b = 1; b <= 2; ++b)
      EXPECT_FALSE(engine->pointer().pressable(*row_button(k, b)->get_component<engine::Button>()))
          << "a pill of no pieces is neither used nor sold";
  run("press 财富_3\nframes 2");
  ASSERT_EQ(rows().size(), 2u);
  wj->灵石(0);
  // Both materials keep their level from the table, so the row of the valuable one is looked up by
  // index; the other holds -1 pieces and must not be sellable.
  const size_t 满值 = row_items()[0]->索引 == 料[1] ? 0 : 1;
  EXPECT_FALSE(engine->pointer().pressable(*row_button(1 - 满值, 2)->get_component<engine::Button>()));
  press_row(满值, 2);
  EXPECT_EQ(wj->灵石(), INT32_MAX) << "a value read as the largest sells for the most a sale pays";
  EXPECT_EQ(wj->背包->at(丹[0])->数量, 0);
  EXPECT_EQ(wj->背包->at(丹[1])->数量, -5);
  EXPECT_EQ(wj->背包->at(料[0])->数量, -1);
  EXPECT_TRUE(wj->背包->contains(777777)) << "an item of no known kind stays where it is";
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(财富测试, OnlyARowsOwnActionChangesItAndClosingTakesTheRows) {
  // The save is written elsewhere; this screen never writes it.
  struct 计写 final : base::FileOps {
    // Counts the rename and passes it on, so a save would still go through while the test watches
    // for it.
    int rename(const std::string& from, const std::string& to) override {
      ++次数;
      return base::FileOps::rename(from, to);
    }
    int 次数 = 0;
  } 写;
  // The store is a singleton that outlives this test and is given a pointer to a local object. The
  // destructor clears it even when an ASSERT returns early, and being declared after 写 it runs
  // while 写 still exists.
  struct 复原 {
    ~复原() { 存档::单例().设置文件操作(nullptr); }
  } 复原;
  存档::单例().设置文件操作(&写);
  empty_backpack();
  const std::vector<int32_t> 料 = items(2, 2);
  auto 甲 = put(料[0], [](道具& r) { r.数量 = 5, r.等级 = 2; });
  auto 乙 = put(料[1], [](道具& r) { r.数量 = 3, r.等级 = 1; });
  ASSERT_TRUE(open_wealth());
  run("press 财富_3\nframes 2");
  const std::string 乙文 = text_of(*rows()[1]->find_child("介绍"));
  // Something else changes the backpack meanwhile (a card gathered under the panel).
  甲->数量 = 50;
  // Writing to the held items changes the backpack without telling the screen, so the rows still
  // show 5 and 3.
  乙->数量 = 30;
  press_row(0, 2);
  // The sale starts from the current 50 and not from the 5 that was drawn.
  EXPECT_EQ(甲->数量, 49);
  EXPECT_EQ(text_of(*rows()[0]->find_child("介绍")), 甲->道具介绍());
  EXPECT_EQ(text_of(*rows()[1]->find_child("介绍")), 乙文) << "the other row waits for the next tab switch";

  run("press 关闭\nframes 2");
  EXPECT_FALSE(panel());
  EXPECT_FALSE(find("财富物品"));
  // Opening again builds a new panel on the first tab.
  ASSERT_TRUE(open_wealth());
  EXPECT_FALSE(find("财富_1")->get_component<engine::Button>()->interactable());
  EXPECT_EQ(写.次数, 0);
}

TEST_F(财富测试, TheStatusBarOpensItAndItsLabelsLandThere) {
  ASSERT_TRUE(open<主页底部属性>("UI/主页/主页底部属性", {}, 2));
  empty_backpack();
  const int32_t 剑 = items(1, 1)[0];
  put(剑, [](道具& r) { r.战斗力 = 1000; });
  wj->单位->武器 = -1;
  run("press UI/主页/主页底部属性/按钮栏/财富\nframes 3");
  ASSERT_TRUE(panel());
  EXPECT_EQ(panel()->object().parent(), UI::单例().层级[1]);
  // Taken while no weapon is equipped, so that equipping adds the weapon's whole 1000 to it.
  const int64_t 满 = wj->单位->满状态战斗力();
  press_row(0, 1);
  EXPECT_EQ(wj->单位->满状态战斗力(), 满 + 1000);
  EXPECT_NE(counter("战斗力文本").find(std::to_string(满 + 1000)), std::string::npos)
      << "the bar redraws the power as soon as it changes";
  EXPECT_EQ(engine->error_count(), 0u);
}

}  // namespace
