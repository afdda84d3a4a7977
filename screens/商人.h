// The merchant: the goods of one merchant card, each with its description, its price and a buy
// button. The home board opens it when a merchant card is flipped and hands it the card through
// the opening callback; the panel keeps nothing of its own, because the goods live in the card
// and the purchases in the player record. Buying takes the price in stones and puts one piece
// into the backpack; the stock never runs out while the stones last. Any button of the panel
// itself closes it (the rows' buy buttons are not the panel's: they arrive after it was
// indexed). Nothing is saved here: the home board saved when the card was flipped, and the next
// save stores the purchases.
//
//   UI::单例().打开<商人>(商人::路径, 1, [牌](商人* 面) { if (面) 面->初始化(牌); });
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "data/场景交互单位.h"
#include "data/道具.h"
#include "engine/core/Routine.h"
#include "framework/控件节点.h"
#include "framework/面板.h"

class 商人 : public 面板 {
 public:
  static constexpr std::string_view 路径 = "UI/商人/商人";
  static constexpr std::string_view 商品路径 = "UI/商人/商品";
  static constexpr std::array<std::string_view, 1> 随带模板{商品路径};
  static constexpr std::string_view 收获路径 = "UI/主页/牌子/收获";

  // Fills the list with the card's goods, in their order; the rows from an earlier call go.
  void 初始化(const std::shared_ptr<场景交互单位>& d);
  void 点击(const std::string& 名称) override;

  // The label of a purchase: the item's name, put on tt and handed to the status bar, which
  // flies it to "财富".
  engine::Routine 创建飞行道具(控件节点 tt, std::shared_ptr<道具> r);

 private:
  // Nothing happens without enough stones; otherwise the price is paid, the stones are redrawn
  // and one piece goes into the backpack.
  void 购买(const std::shared_ptr<道具>& r, 控件节点 按钮);
};
