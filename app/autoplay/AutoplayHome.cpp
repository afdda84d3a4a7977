// The board and the panels it opens: which card to tap, when to fight and when to flee, what to
// buy from a merchant and which map to explore.
#include <charconv>
#include <optional>
#include <string_view>

#include "app/autoplay/Autoplay.h"
#include "app/autoplay/FightOutlook.h"
#include "app/driver/TargetPath.h"
#include "base/Format.h"
#include "data/地图.h"
#include "data/场景交互单位.h"
#include "data/玩家.h"
#include "data/资源.h"
#include "engine/core/SceneObject.h"

namespace app {

namespace {

// A secret realm's formation is tried this many times on one board, then left.
constexpr int kRealmTries = 3;
// A neutral monster is fought when the fight is won losing at most this share of full power:
// power only comes back with the next realm.
constexpr double kNeutralLoss = 0.25;
// Frames a board is waited for while its cards arrive, and the explorations between two map
// changes.
constexpr int kBoardWaitFrames = 60;
constexpr int kMapCooldown = 10;
constexpr int kMapScrolls = 20;

struct PowerRange {
  int64_t low = 0;
  int64_t high = 0;
};

// A map's monster powers, "lo-hi" as the table writes them.
std::optional<PowerRange> monster_powers(const 地图& map) {
  if (map.怪物战斗力.is_null()) return std::nullopt;
  const std::string& text = map.怪物战斗力.str();
  const size_t dash = text.find('-');
  if (dash == std::string::npos) return std::nullopt;
  PowerRange r;
  auto low = std::from_chars(text.data(), text.data() + dash, r.low);
  auto high = std::from_chars(text.data() + dash + 1, text.data() + text.size(), r.high);
  if (low.ec != std::errc() || high.ec != std::errc()) return std::nullopt;
  return r;
}

bool beats(int64_t player, int64_t monster) { return fight_outlook(player, monster).win; }

// A map the player can take on: the strongest of its common monsters and every lord left.
bool fits(const 地图& map, int64_t power) {
  std::optional<PowerRange> range = monster_powers(map);
  if (!range || !beats(power, range->high)) return false;
  if (map.领主字典)
    for (const auto& [index, lord] : *map.领主字典)
      if (!beats(power, lord.Item2)) return false;
  return true;
}

// The slot a card object sits in: its parent "格k" is child k of "翻牌区域".
int slot_of(const engine::SceneObject& card) {
  const engine::SceneObject* slot = card.parent_object();
  return slot ? slot->sibling_index() : -1;
}

const std::shared_ptr<场景交互单位>* card_at(const base::Array<std::shared_ptr<场景交互单位>>& board, int k) {
  if (board.is_null() || k < 0 || k >= board.length()) return nullptr;
  const std::shared_ptr<场景交互单位>& card = board[k];
  return card && !card->已交互 ? &card : nullptr;
}

}  // namespace

Autoplay::Move Autoplay::on_home(const Screen& screen) {
  const std::shared_ptr<玩家> player = 资源::单例().玩家;
  if (!player || !player->单位 || !screen.board) return Move::Waiting;
  if (player != m_life.player) begin_life(false);
  玩家& wj = *player;
  if (m_tapped && m_tapped->类型 == 牌类::秘境 && m_tapped->阵法破解) {
    new_board();
    m_realm_board = true;
  }
  m_tapped.reset();

  // The cards arrive over a few frames; decide on the whole board.
  const auto& shown = m_realm_board ? wj.破解秘境交互数组 : wj.场景交互单位数组;
  int expected = 0;
  for (int k = 0; k < 15; ++k)
    if (card_at(shown, k)) ++expected;
  int arrived = 0;
  for (size_t k = 0; k < screen.board->child_count(); ++k)
    if (const engine::SceneObject* slot = screen.board->child(k))
      for (size_t i = 0; i < slot->child_count(); ++i)
        if (const engine::SceneObject* card = slot->child(i);
            card && card->active_in_hierarchy() && (card->name() == "普通牌子" || card->name() == "敌人牌子"))
          ++arrived;
  if (arrived < expected && m_board_waits++ < kBoardWaitFrames) return Move::Waiting;

  if (open_settings_for_gifts(wj) || open_settings_for_advert()) return Move::Pressed;
  if (!wj.可探索) return on_blocked(wj);

  std::shared_ptr<场景交互单位> record;
  if (engine::SceneObject* card = pick_card(wj, record)) {
    if (record->类型 == 牌类::秘境) ++m_tries[record];
    if (record->类型 == 牌类::商人) {
      m_visited.push_back(record);
      m_merchant = record;
      m_bought.clear();
    }
    m_tapped = record;
    press(*card);
    return Move::Pressed;
  }

  if (open_wealth(wj)) return Move::Pressed;
  if (open_mounts(wj)) return Move::Pressed;
  if (m_map_cooldown == 0) {
    if (int32_t target = wanted_map(wj); target >= 0 && press("按钮栏/地图")) {
      m_map_target = target;
      m_map_scrolls = 0;
      m_map_cooldown = kMapCooldown;
      return Move::Pressed;
    }
  }
  if (!press("中间区域/探索")) return Move::Waiting;
  if (m_map_cooldown > 0) --m_map_cooldown;
  new_board();
  return Move::Pressed;
}

Autoplay::Move Autoplay::on_blocked(玩家& wj) {
  // A hostile monster or a lord stands alone on the board.
  int slot = -1;
  for (int k = 0; k < 15 && slot < 0; ++k)
    if (card_at(wj.场景交互单位数组, k)) slot = k;
  const std::shared_ptr<场景交互单位>* foe = card_at(wj.场景交互单位数组, slot);
  if (foe && (*foe)->单位 && beats(wj.单位->当前战斗力(), (*foe)->单位->当前战斗力())) {
    for (engine::SceneObject* card : all_pressable("敌人牌子")) {
      if (slot_of(*card) != slot) continue;
      m_tapped = *foe;
      press(*card);
      return Move::Pressed;
    }
  }
  if (!press("中间区域/逃跑")) return Move::Waiting;
  new_board();
  return Move::Pressed;
}

engine::SceneObject* Autoplay::pick_card(玩家& wj, std::shared_ptr<场景交互单位>& record) {
  const auto& shown = m_realm_board ? wj.破解秘境交互数组 : wj.场景交互单位数组;
  const 单位& me = *wj.单位;
  engine::SceneObject* best = nullptr;
  int best_score = 0;
  std::vector<engine::SceneObject*> cards = all_pressable("普通牌子");
  for (engine::SceneObject* foe : all_pressable("敌人牌子")) cards.push_back(foe);
  for (engine::SceneObject* card : cards) {
    const std::shared_ptr<场景交互单位>* found = card_at(shown, slot_of(*card));
    if (!found) continue;
    const std::shared_ptr<场景交互单位>& d = *found;
    int score = 0;
    switch (d->类型) {
      case 牌类::灵气: score = 100; break;  // qi: the realms
      case 牌类::药草:
      case 牌类::矿石: score = 90; break;
      case 牌类::功法: score = 80; break;
      case 牌类::秘境:
        if (m_tries[d] < kRealmTries) score = 70;
        break;
      case 牌类::商人: {
        if (std::find(m_visited.begin(), m_visited.end(), d) != m_visited.end() || !d->商人背包) break;
        for (const std::shared_ptr<道具>& item : *d->商人背包)
          if (item && item->价值() <= wj.灵石()) score = 60;
        break;
      }
      case 牌类::中立单位: {
        if (!d->单位) break;
        const int64_t power = me.当前战斗力();
        const FightOutlook o = fight_outlook(power, d->单位->当前战斗力());
        const double loss = static_cast<double>(power - o.player_left);
        if (o.win && loss <= kNeutralLoss * static_cast<double>(me.满状态战斗力())) score = 50;
        break;
      }
      default: break;
    }
    if (score > best_score) {
      best = card;
      best_score = score;
      record = d;
    }
  }
  return best;
}

int32_t Autoplay::wanted_map(const 玩家& wj) const {
  if (!wj.地图字典 || !wj.地图 || !wj.单位) return -1;
  const int64_t power = wj.单位->当前战斗力();
  int current = -1, fitting = -1, position = 0;
  int32_t current_index = wj.地图->索引, fitting_index = -1, first_index = -1, last_index = -1;
  for (const auto& [index, map] : *wj.地图字典) {
    if (!map) continue;
    if (first_index < 0) first_index = map->索引;
    last_index = map->索引;
    if (map->索引 == current_index) current = position;
    if (fits(*map, power)) {
      fitting = position;
      fitting_index = map->索引;
    }
    ++position;
  }
  if (current < 0) return -1;
  // The jump strategy goes to the hardest map at once and stays there whatever comes.
  if (m_strategy == AutoplayStrategy::Jump) return current == position - 1 ? -1 : last_index;
  if (fitting > current) return fitting_index;
  // Most monsters here are stronger now: back to one that fits, or the first.
  std::optional<PowerRange> here = monster_powers(*wj.地图);
  if (current > 0 && here && !beats(power, here->low)) return fitting >= 0 ? fitting_index : first_index;
  return -1;
}

Autoplay::Move Autoplay::on_merchant() {
  const std::shared_ptr<玩家>& wj = 资源::单例().玩家;
  if (m_merchant && m_merchant->商人背包 && wj) {
    // The rows follow the stock, skipping empty entries.
    std::vector<std::shared_ptr<道具>> stock;
    for (const std::shared_ptr<道具>& item : *m_merchant->商人背包)
      if (item) stock.push_back(item);
    engine::SceneObject* choice = nullptr;
    int64_t price = -1;
    int row_index = -1;
    for (engine::SceneObject* buy : all_pressable("商品/购买")) {
      const engine::SceneObject* row = buy->parent_object();
      const int k = row ? row->sibling_index() : -1;
      if (k < 0 || k >= static_cast<int>(stock.size()) || m_bought.contains(k)) continue;
      const int64_t p = stock[static_cast<size_t>(k)]->价值();
      // The dearest piece the stones allow, each once a visit.
      if (p <= wj->灵石() && p > price) {
        choice = buy;
        price = p;
        row_index = k;
      }
    }
    if (choice) {
      m_bought.insert(row_index);
      ++m_life.bought;
      ++m_report.bought;
      press(*choice);
      return Move::Pressed;
    }
  }
  if (!press("UI/商人/商人/框/离开")) return Move::Waiting;
  m_merchant.reset();
  return Move::Pressed;
}

Autoplay::Move Autoplay::on_maps() {
  const std::shared_ptr<玩家>& wj = 资源::单例().玩家;
  auto leave = [this] {
    if (!press("UI/地图/地图面板/框/返回")) return Move::Waiting;
    m_map_target = -1;
    return Move::Pressed;
  };
  if (!wj || !wj->地图 || !wj->地图字典 || m_map_target < 0 || wj->地图->索引 == m_map_target) return leave();
  int position = 0, wanted = -1;
  for (const auto& [index, map] : *wj->地图字典) {
    if (!map) continue;
    if (map->索引 == m_map_target) wanted = position;
    ++position;
  }
  std::vector<engine::SceneObject*> rows = all_pressable("地图列表/地图文字");
  for (engine::SceneObject* row : rows) {
    if (row->sibling_index() != wanted) continue;
    ++m_life.map_changes;
    ++m_report.maps_chosen;
    m_engine.log().info(base::format("autoplay: life {0} moves to map {1} at tap {2}", m_life.number, m_map_target,
                                     m_report.taps));
    press(*row);
    return Move::Pressed;
  }
  if (wanted < 0 || m_map_scrolls++ >= kMapScrolls) return leave();
  // The rows are laid out in the frame after the panel starts.
  if (rows.empty()) return Move::Waiting;
  // The row is outside the list's view: scroll towards it with the wheel.
  engine::SceneObject* list = rows.front()->parent_object();
  engine::SceneObject* row = list ? list->child(static_cast<size_t>(wanted)) : nullptr;
  engine::SceneObject* view = list ? list->parent_object() : nullptr;
  if (!row || !view) return leave();
  scroll_towards(*view, *row);
  return Move::Waiting;
}

}  // namespace app
