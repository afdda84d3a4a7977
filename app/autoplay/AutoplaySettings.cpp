// The settings screen, where the bot takes what is free: the daily gift once a day and the
// newbie gift once per life, then closes the screen. It goes there for them at most once per
// life and day, so a gift the screen will not give (already claimed, a button that is not
// there) never keeps it away from the board. Every few hundred taps it also watches one of the
// free adverts there, stones and pills by turns, and waits for the reward before it closes the
// screen: the screen only hears the reward while it is open.
#include <tuple>

#include "app/autoplay/Autoplay.h"
#include "base/Format.h"
#include "data/玩家.h"
#include "data/资源.h"
#include "framework/方法.h"

namespace app {

namespace {

constexpr std::string_view kSettings = "UI/设置/设置";
// Frames the free advert's reward is waited for: the advert plays 5 s, then pays.
constexpr uint64_t kAdvertWaitFrames = 600;

// The life's key and today's date: a visit is owed once for each.
std::string visit_key(const 玩家& wj) {
  return (wj.开档时间.is_null() ? std::string() : wj.开档时间.str()) + "@" + 方法::单例().当前时间("yyyy/MM/dd");
}

}  // namespace

bool Autoplay::wants_gifts(const 玩家& wj) const {
  if (visit_key(wj) == m_gifts_visited) return false;
  const std::string today = 方法::单例().当前时间("yyyy/MM/dd");
  const bool daily = !wj.礼包领取时间 || !wj.礼包领取时间->contains(today);
  return daily || wj.新手礼包;
}

bool Autoplay::open_settings_for_gifts(const 玩家& wj) {
  if (!wants_gifts(wj) || !press("按钮栏/设置")) return false;
  m_gifts_visited = visit_key(wj);
  return true;
}

bool Autoplay::open_settings_for_advert() {
  if (m_report.taps < m_advert_tap || !press("按钮栏/设置")) return false;
  m_advert_due = true;
  m_advert_tap = m_report.taps + kAdvertTaps;
  return true;
}

Autoplay::Move Autoplay::on_settings() {
  const std::string panel(kSettings);
  const std::shared_ptr<玩家>& wj = 资源::单例().玩家;
  // What the life's record says is still to take; the buttons answer a press made too early
  // (before the panel has started) with nothing, so the record decides, not the button.
  const std::string today = 方法::单例().当前时间("yyyy/MM/dd");
  const bool daily = wj && (!wj->礼包领取时间 || !wj->礼包领取时间->contains(today));
  const bool newbie = wj && wj->新手礼包;
  for (const auto& [gift, wanted, what] : {std::tuple{"0", daily, "daily"}, std::tuple{"1", newbie, "newbie"}}) {
    if (!wanted || !press(panel + "/框/" + gift)) continue;
    ++m_report.gifts;
    m_engine.log().info(base::format("autoplay: life {0} asked for the {1} gift at tap {2}", m_life.number, what,
                                     m_report.taps));
    return Move::Pressed;
  }
  if (m_advert_due && wj) {
    const bool stones = m_adverts % 2 == 0;
    if (press(panel + (stones ? "/框/4" : "/框/5"))) {
      m_advert_due = false;
      ++m_adverts;
      ++(stones ? m_report.stone_adverts : m_report.pill_adverts);
      m_advert_frame = m_loop.frames_run();
      m_engine.log().info(base::format("autoplay: life {0} watched the free {1} advert at tap {2}", m_life.number,
                                       stones ? "stones" : "pills", m_report.taps));
      return Move::Pressed;
    }
  }
  if (m_advert_frame && m_loop.frames_run() < m_advert_frame + kAdvertWaitFrames) return Move::Waiting;
  m_advert_due = false;
  return press(panel + "/框/3") ? Move::Pressed : Move::Waiting;
}

}  // namespace app
