// The bot on the mount screen: which move comes first, and the presses that make it (the row's
// button, the wheel when the row is below the fold, the advert watched to its end, the return
// button when nothing is left to do).
#include "app/autoplay/AutoplayMounts.h"

#include <string>

#include "app/autoplay/Autoplay.h"
#include "base/Format.h"
#include "data/单位.h"
#include "data/玩家.h"
#include "data/资源.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ObjectPath.h"
#include "framework/UI.h"
#include "screens/坐骑.h"

namespace app {

namespace {

// Frames given to an advert to come on screen after its button, and to its reward after it
// has gone (the reward reaches the game through the main-thread queue).
constexpr uint64_t kAdvertSettleFrames = 30;
// Months of play before the screen is opened again after a visit that changed nothing (an
// advert that was not ready or did not pay, a button that could not be reached).
constexpr int64_t kRetryMonths = 24;
constexpr int kMountScrolls = 20;
constexpr int kMountLooks = 60;

int64_t age_of(const 玩家& wj) { return wj.单位 ? wj.单位->当前寿命 : 0; }

}  // namespace

std::optional<MountMove> next_mount_move(const 玩家& wj, bool adverts) {
  if (!wj.坐骑字典) return std::nullopt;
  const int32_t unlocked = wj.解锁坐骑数量;
  int32_t best = -1;
  float best_chance = 0;
  for (const auto& [key, mount] : *wj.坐骑字典)
    if (key >= 0 && key < unlocked && (best < 0 || mount.Item3 >= best_chance)) {
      best = key;
      best_chance = mount.Item3;
    }
  if (best >= 0 && best != wj.当前坐骑 && (!wj.坐骑字典->contains(wj.当前坐骑) || best_chance > wj.坐骑().Item3))
    return MountMove{MountAction::Ride, best};
  const auto* next = wj.坐骑字典->find(unlocked);
  if (!next) return std::nullopt;
  if (next->Item2 == -1) return adverts ? std::optional(MountMove{MountAction::Advert, unlocked}) : std::nullopt;
  if (next->Item2 >= 0 && wj.灵石() >= next->Item2) return MountMove{MountAction::Buy, unlocked};
  return std::nullopt;
}

bool Autoplay::open_mounts(玩家& wj) {
  if (m_mounts.life != m_life.number) m_mounts = MountVisit{.life = m_life.number};
  if (age_of(wj) < m_mounts.next_age || !next_mount_move(wj, true)) return false;
  if (!press("按钮栏/坐骑")) return false;
  m_mounts = MountVisit{.life = m_life.number, .next_age = m_mounts.next_age};
  m_mounts.unlocked = wj.解锁坐骑数量;
  m_mounts.ridden = wj.当前坐骑;
  return true;
}

Autoplay::Move Autoplay::on_mounts() {
  坐骑* panel = UI::单例().调用<坐骑>(坐骑::路径);
  const std::shared_ptr<玩家>& wj = 资源::单例().玩家;
  auto close = [&] {
    if (!press("UI/坐骑/坐骑/框/返回")) return Move::Waiting;
    // A visit that changed nothing is not repeated at once.
    if (!m_mounts.changed && wj) m_mounts.next_age = age_of(*wj) + kRetryMonths;
    return Move::Pressed;
  };
  if (!panel || !panel->started()) return Move::Waiting;
  // While the advert plays the bot waits it out without looking here: frames that passed since
  // the last look mean it has only just gone, and its reward is still on its way.
  const uint64_t now = m_loop.frames_run();
  if (m_mounts.advert_frame > 0 && now > m_mounts.last_look + 1) m_mounts.advert_frame = now;
  m_mounts.last_look = now;
  if (!wj || ++m_mounts.looks > kMountLooks) return close();

  if (wj->解锁坐骑数量 > m_mounts.unlocked) {
    ++m_report.mounts;
    m_mounts.changed = true;
    m_mounts.advert_frame = 0;
    m_engine.log().info(base::format("autoplay: life {0} unlocked mount {1} ({2})", m_life.number, wj->解锁坐骑数量 - 1,
                                     m_mounts.by_advert ? "advert" : "stones"));
    m_mounts.unlocked = wj->解锁坐骑数量;
    // The screen listens for an advert's reward only until its first unlock: the next advert
    // mount waits for the next visit.
    m_mounts.adverts_done = true;
  }
  if (wj->当前坐骑 != m_mounts.ridden) {
    m_mounts.changed = true;
    m_mounts.ridden = wj->当前坐骑;
  }
  // An advert asked for pays out a little after it has gone from the screen; one that was not
  // ready never comes.
  if (m_mounts.advert_frame > 0) {
    if (now < m_mounts.advert_frame + kAdvertSettleFrames) return Move::Waiting;
    m_mounts.advert_frame = 0;
    m_mounts.adverts_done = true;
  }

  std::optional<MountMove> move = next_mount_move(*wj, !m_mounts.adverts_done);
  if (!move) return close();
  // The rows follow the table's order.
  int position = 0, row_index = -1;
  for (const auto& [key, mount] : *wj->坐骑字典) {
    if (key == move->key) row_index = position;
    ++position;
  }
  engine::SceneObject* list = panel->获取对象("坐骑列表").对象();
  engine::SceneObject* row = nullptr;
  if (list) {
    int live = 0;
    for (size_t k = 0; k < list->child_count() && !row; ++k)
      if (engine::SceneObject* child = list->child(k); child && !child->destroy_pending() && live++ == row_index)
        row = child;
  }
  // The rows are laid out in the frame after they are made.
  if (!row) return Move::Waiting;
  engine::SceneObject* button_object = engine::find_path(*row, "按钮/装备");
  engine::Button* button = button_object ? button_object->get_component<engine::Button>() : nullptr;
  if (!button || !button_object->active_in_hierarchy()) return close();
  if (m_engine.pointer().pressable(*button)) {
    m_mounts.scrolls = 0;
    m_mounts.by_advert = move->action == MountAction::Advert;
    press(*button_object);
    if (m_mounts.by_advert) m_mounts.advert_frame = m_loop.frames_run();
    return Move::Pressed;
  }
  if (m_mounts.scrolls++ >= kMountScrolls) return close();
  // Below or above the fold: the wheel over the list brings it in.
  engine::SceneObject* view = list->parent_object();
  if (!view) return close();
  scroll_towards(*view, *row);
  return Move::Waiting;
}

}  // namespace app
