// The bot on the wealth screen: which wish comes first, and the presses that grant it (a tab,
// a row's button, the wheel when the row is below the fold, the close button when nothing is
// left to do).
#include "app/autoplay/AutoplayWealth.h"

#include <string>
#include <vector>

#include "app/autoplay/Autoplay.h"
#include "data/单位.h"
#include "data/玩家.h"
#include "data/资源.h"
#include "data/道具.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ObjectPath.h"
#include "framework/UI.h"
#include "screens/财富.h"

namespace app {

namespace {

// Presses on one visit before the bot closes the screen whatever is left, and taps before it
// opens it again from the board.
constexpr int kWealthPresses = 40;
constexpr uint64_t kWealthCooldownTaps = 25;
constexpr int kWealthScrolls = 20;
constexpr int64_t kRefinePieces = 10;

constexpr int32_t kTechnique = 0, kWeapon = 1, kMaterial = 2, kPill = 3;
constexpr int32_t kPowerPill = 2, kQiPill = 3, kLifespanPill = 4;

const std::shared_ptr<道具>* held(const 玩家& wj, int32_t index) {
  if (!wj.背包) return nullptr;
  const std::shared_ptr<道具>* found = wj.背包->find(index);
  return found && *found ? found : nullptr;
}

int64_t power_of(const 玩家& wj, int32_t index) {
  const std::shared_ptr<道具>* item = held(wj, index);
  return item ? (*item)->战斗力 : -1;
}

}  // namespace

std::optional<WealthWish> next_wealth_wish(const 玩家& wj, const std::set<const 道具*>& skipped) {
  if (!wj.背包 || !wj.单位) return std::nullopt;
  const 单位& me = *wj.单位;
  std::vector<WealthWish> wishes;
  auto strongest = [&](int32_t kind) {
    std::shared_ptr<道具> best;
    for (const auto& [index, item] : *wj.背包)
      if (item && item->种类 == kind && !skipped.contains(item.get()) && (!best || item->战斗力 > best->战斗力))
        best = item;
    return best;
  };
  const int64_t worn = power_of(wj, me.武器);
  if (std::shared_ptr<道具> best = strongest(kWeapon); best && best->战斗力 > worn)
    return WealthWish{WealthAction::Equip, 1, best, 1};
  if (std::shared_ptr<道具> best = strongest(kTechnique); best && best->战斗力 > power_of(wj, me.功法))
    return WealthWish{WealthAction::Equip, 4, best, 1};
  if (const std::shared_ptr<道具>* technique = held(wj, me.功法);
      technique && !skipped.contains(technique->get()) && (*technique)->升级所需灵石() <= wj.灵石())
    return WealthWish{WealthAction::Upgrade, 4, *technique, 2};

  const bool hurt = me.当前战斗力() < me.满状态战斗力();
  std::optional<WealthWish> refine, sell;
  for (const auto& [index, item] : *wj.背包) {
    if (!item || skipped.contains(item.get()) || item->数量 < 1) continue;
    if (item->种类 == kPill) {
      if (item->类型 == kQiPill || item->类型 == kLifespanPill || (item->类型 == kPowerPill && hurt))
        return WealthWish{WealthAction::Pill, 2, item, 1};
      // A pill of a kind that does nothing is only worth its price.
      if (item->类型 != kPowerPill && !sell) sell = WealthWish{WealthAction::Sell, 2, item, 2};
    } else if (item->种类 == kMaterial && item->数量 >= kRefinePieces && !refine) {
      refine = WealthWish{WealthAction::Refine, 3, item, 1};
    } else if (item->种类 == kWeapon && item->索引 != me.武器 && item->战斗力 < worn && !sell) {
      sell = WealthWish{WealthAction::Sell, 1, item, 2};
    }
  }
  return refine ? refine : sell;
}

bool Autoplay::open_wealth(玩家& wj) {
  if (m_report.taps < m_wealth.next_tap || !next_wealth_wish(wj)) return false;
  if (!press("按钮栏/财富")) return false;
  m_wealth = WealthVisit{};
  return true;
}

Autoplay::Move Autoplay::on_wealth() {
  财富* panel = UI::单例().调用<财富>(财富::路径);
  const std::shared_ptr<玩家>& wj = 资源::单例().玩家;
  auto close = [this] {
    if (!press("UI/财富/财富/框/关闭")) return Move::Waiting;
    const uint64_t next = m_report.taps + kWealthCooldownTaps;
    m_wealth = WealthVisit{};
    m_wealth.next_tap = next;
    return Move::Pressed;
  };
  // The panel starts in the frame after it arrives; its rows come with it.
  if (!panel || panel->当前页签() == 0) return Move::Waiting;
  if (!wj || ++m_wealth.looks > kWealthPresses * 4) return close();
  std::optional<WealthWish> wish = next_wealth_wish(*wj, m_wealth.skipped);
  if (!wish || m_wealth.presses >= kWealthPresses) return close();
  const 道具* item = wish->item.get();

  if (wish->tab != panel->当前页签()) {
    if (!press("UI/财富/财富/框/页签/财富_" + std::to_string(wish->tab))) return close();
    ++m_wealth.presses;
    return Move::Pressed;
  }
  engine::SceneObject* row = nullptr;
  if (engine::SceneObject* list = panel->获取对象("物品列表").对象())
    for (size_t k = 0; k < list->child_count() && !row; ++k)
      if (engine::SceneObject* child = list->child(k); child && !child->destroy_pending())
        if (panel->行道具(child->ref()).get() == item) row = child;
  if (!row) {
    // A forged weapon or a brewed pill shows only once its tab is shown again.
    if (!m_wealth.reshown.insert(item).second) {
      m_wealth.skipped.insert(item);
      return Move::Waiting;
    }
    if (!press("UI/财富/财富/框/页签/财富_" + std::to_string(wish->tab % 4 + 1))) return close();
    ++m_wealth.presses;
    return Move::Pressed;
  }
  const std::string part = "按钮" + std::to_string(wish->button);
  engine::SceneObject* button_object = engine::find_path(*row, "交互按钮/" + part + "/" + part + "按钮");
  engine::Button* button = button_object ? button_object->get_component<engine::Button>() : nullptr;
  if (!button || !button_object->active_in_hierarchy() || !button->interactable()) {
    // The screen says no (an upgrade greyed when its row was built): not on this visit.
    m_wealth.skipped.insert(item);
    return Move::Waiting;
  }
  if (m_engine.pointer().pressable(*button)) {
    ++m_wealth.presses;
    m_wealth.scrolls = 0;
    switch (wish->action) {
      case WealthAction::Equip: ++m_report.equips; break;
      case WealthAction::Upgrade: ++m_report.upgrades; break;
      case WealthAction::Pill: ++m_report.pills; break;
      case WealthAction::Refine: ++m_report.forges; break;
      case WealthAction::Sell: ++m_report.sales; break;
    }
    press(*button_object);
    return Move::Pressed;
  }
  if (m_wealth.scrolls++ >= kWealthScrolls) {
    m_wealth.skipped.insert(item);
    return Move::Waiting;
  }
  // Below or above the fold: the wheel over the list brings it in.
  engine::SceneObject* view = row->parent_object() ? row->parent_object()->parent_object() : nullptr;
  if (!view) return close();
  scroll_towards(*view, *row);
  return Move::Waiting;
}

}  // namespace app
