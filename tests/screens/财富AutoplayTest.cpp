// What the bot wants from the wealth screen, read from a backpack laid out by the test: the
// order of its wishes, and the wishes it must not have.
#include "app/autoplay/AutoplayWealth.h"
#include "data/资源.h"
#include "财富夹具.h"

namespace {

using 财富心愿 = 财富夹具;

TEST_F(财富心愿, TheStrongestGearFirstThenUpgradesPillsRefiningAndSales) {
  empty_backpack();
  const std::vector<int32_t> 剑 = items(1, 2);
  const std::vector<int32_t> 功 = items(0, 2);
  auto 弱剑 = put(剑[0], [](道具& r) { r.战斗力 = 10; });
  auto 强剑 = put(剑[1], [](道具& r) { r.战斗力 = 500; });
  auto 弱功 = put(功[0], [](道具& r) { r.战斗力 = 10, r.数量 = 1, r.价值(10), r.经验(0), r.经验上限 = 5; });
  auto 强功 = put(功[1], [](道具& r) { r.战斗力 = 400, r.数量 = 1, r.价值(10), r.经验(0), r.经验上限 = 5; });
  wj->单位->武器 = 剑[0];
  wj->单位->功法 = 功[0];
  wj->灵石(0);
  auto wish = [&] { return app::next_wealth_wish(*wj); };

  ASSERT_TRUE(wish());
  EXPECT_EQ(wish()->action, app::WealthAction::Equip);
  EXPECT_EQ(wish()->item, 强剑);
  EXPECT_EQ(wish()->tab, 1);
  wj->单位->武器 = 剑[1];
  EXPECT_EQ(wish()->item, 强功);
  EXPECT_EQ(wish()->tab, 4);
  wj->单位->功法 = 功[1];
  // Nothing else to do but sell the weaker sword: the unused technique cannot be sold.
  ASSERT_TRUE(wish());
  EXPECT_EQ(wish()->action, app::WealthAction::Sell);
  EXPECT_EQ(wish()->item, 弱剑);
  EXPECT_EQ(wish()->button, 2);

  wj->灵石(50);  // the upgrade of the worn technique costs 50
  EXPECT_EQ(wish()->action, app::WealthAction::Upgrade);
  EXPECT_EQ(wish()->item, 强功);
  EXPECT_EQ(app::next_wealth_wish(*wj, {强功.get()})->action, app::WealthAction::Sell) << "a greyed upgrade is skipped";
  wj->灵石(49);

  const int32_t 矿 = items(2, 1, 1)[0];
  auto 料 = put(矿, [](道具& r) { r.数量 = 9; });
  EXPECT_EQ(wish()->action, app::WealthAction::Sell) << "nine pieces are not enough to refine";
  料->数量 = 10;
  EXPECT_EQ(wish()->action, app::WealthAction::Refine);
  EXPECT_EQ(wish()->tab, 3);

  // A power pill waits for the power to be down; qi and lifespan pills are always taken.
  const int32_t 力 = items(3, 1, 2)[0];
  auto 力丹 = put(力, [](道具& r) { r.数量 = 1; });
  wj->单位->当前战斗力(wj->单位->满状态战斗力());
  EXPECT_EQ(wish()->action, app::WealthAction::Refine);
  wj->单位->当前战斗力(0);
  EXPECT_EQ(wish()->action, app::WealthAction::Pill);
  EXPECT_EQ(wish()->item, 力丹);
  力丹->数量 = 0;
  EXPECT_EQ(wish()->action, app::WealthAction::Refine) << "a pill of no pieces is not wanted";
  auto 寿丹 = put(items(3, 1, 4)[0]);
  EXPECT_EQ(wish()->item, 寿丹);
  EXPECT_EQ(wish()->tab, 2);
}

TEST_F(财富心愿, AnEmptyOrMissingBackpackWantsNothing) {
  empty_backpack();
  EXPECT_FALSE(app::next_wealth_wish(*wj));
  wj->背包.reset();
  EXPECT_FALSE(app::next_wealth_wish(*wj));
}

}  // namespace
