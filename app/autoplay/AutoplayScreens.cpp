// The screens around the board: the title, the list of lives, character creation and the
// dialog. Each look presses at most one button.
#include <charconv>
#include <map>
#include <optional>
#include <string>

#include "app/autoplay/Autoplay.h"
#include "app/driver/TargetFinder.h"
#include "app/driver/WidgetAccess.h"
#include "data/存档数据.h"
#include "data/资源.h"
#include "engine/core/SceneObject.h"
#include "framework/框架挂钩.h"

namespace app {

namespace {

// A roll is kept once talent and constitution add up to this; otherwise it is rolled again, a
// number of times at most (an ordinary roll gives 10 to 80 for each; one in four rolls holds).
constexpr int kGoodRoll = 110;
constexpr int kMaxRolls = 20;
// Frames a revival is waited for after its button: the advert plays 5 s, then pays.
constexpr uint64_t kRevivalWaitFrames = 600;
// Frames an asked-for advert is given to appear, and how often the lifespan advert is asked for.
constexpr uint64_t kAdvertShowFrames = 180;
constexpr int kLifespanAsks = 5;
// Frames the list of lives is given to show its rows.
constexpr int kListWaitFrames = 30;

// "体质：57" → ("体质", 57): the texts of the creation screen put a full-width colon between.
std::optional<std::pair<std::string, int>> name_and_number(const std::string& text) {
  static const std::string colon = "：";
  const size_t at = text.find(colon);
  if (at == std::string::npos) return std::nullopt;
  int value = 0;
  const char* begin = text.data() + at + colon.size();
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return std::pair{text.substr(0, at), value};
}

}  // namespace

Autoplay::Move Autoplay::on_title() {
  // A table that failed to load, or a save that cannot be written: the title refuses every
  // life, and the bot says why and stops instead of pressing on.
  if (const std::string why = 框架挂钩::单例().开局阻碍(); !why.empty()) {
    fail("the title begins no life: " + why);
    return Move::Waiting;
  }
  // Lives left in the save are played on before a new one is begun.
  const std::shared_ptr<存档数据>& data = 资源::单例().玩家存档;
  const bool has_lives = data && data->存档字典 && !data->存档字典->empty();
  if (!press(has_lives ? "UI/首页/首页/1" : "UI/首页/首页/0")) return Move::Waiting;
  m_rolls = 0;
  m_spent = 0;
  return Move::Pressed;
}

Autoplay::Move Autoplay::on_slots() {
  if (engine::SceneObject* resume = pressable("转世存档/按钮")) {
    m_list_waits = 0;
    press(*resume);
    begin_life(false);
    return Move::Pressed;
  }
  // The rows are laid out in the frame after the list starts.
  if (m_list_waits++ < kListWaitFrames) return Move::Waiting;
  m_list_waits = 0;
  return press("UI/首页/转世/返回") ? Move::Pressed : Move::Waiting;
}

Autoplay::Move Autoplay::on_creation() {
  std::map<std::string, std::pair<int, engine::SceneObject*>> rows;
  for (engine::SceneObject* button : all_pressable("开局属性/按钮")) {
    const engine::SceneObject* row = button->parent_object();
    std::optional<std::string> text = row ? shown_text(*row) : std::nullopt;
    if (!text) continue;
    if (auto parsed = name_and_number(*text)) rows[parsed->first] = {parsed->second, button};
  }
  const std::vector<engine::SceneObject*> label = find_texts(m_engine.world(), "UI/首页/开局/剩余点数");
  std::optional<std::string> points_text = label.size() == 1 ? shown_text(*label[0]) : std::nullopt;
  auto points = points_text ? name_and_number(*points_text) : std::nullopt;
  if (rows.size() < 10 || !rows.contains("天赋") || !rows.contains("体质") || !points) return Move::Waiting;

  const auto& [talent, talent_button] = rows.at("天赋");
  const auto& [body, body_button] = rows.at("体质");
  // A roll takes back the points spent, so rolling again is only worth it before spending.
  if (m_spent == 0 && m_rolls < kMaxRolls && talent + body < kGoodRoll && press("UI/首页/开局/普通")) {
    ++m_rolls;
    return Move::Pressed;
  }
  // Talent lowers the qi every realm needs, constitution raises the power: the points go to
  // whichever of the two is lower.
  if (points->second > 0) {
    press(talent <= body ? *talent_button : *body_button);
    ++m_spent;
    return Move::Pressed;
  }
  if (!press("UI/首页/开局/开始")) return Move::Waiting;
  begin_life(true);
  return Move::Pressed;
}

Autoplay::Move Autoplay::on_dialog() {
  // Ascension whenever it is offered.
  if (engine::SceneObject* ascend = pressable("text:飞升")) {
    press(*ascend);
    ++m_report.lives_ended;
    ++m_report.ascensions;
    if (m_life.player) end_life("ended", "ascension");
    return Move::Pressed;
  }
  // Old age: the lifespan advert once per life, then the life ends the next time. An advert
  // that is not ready shows nothing (one has just played and the next is still loading), so
  // it is asked for again a few seconds later, a few times. Its reward closes the dialog a
  // little after the advert has gone.
  if (engine::SceneObject* give_up = pressable("text:结束一生")) {
    const uint64_t now = m_loop.frames_run();
    if (m_life.player && !m_life.extended) {
      if (m_life.lifespan_asks > 0 && m_advert_seen_frame >= m_lifespan_frame) {
        m_life.extended = true;
        ++m_report.lifespan_adverts;
      } else if (m_life.lifespan_asks == 0 || now >= m_lifespan_frame + kAdvertShowFrames) {
        engine::SceneObject* extend = pressable("text:广告延寿");
        if (extend && m_life.lifespan_asks < kLifespanAsks) {
          ++m_life.lifespan_asks;
          m_lifespan_frame = now;
          press(*extend);
          return Move::Pressed;
        }
        m_life.extended = true;
      } else {
        return Move::Waiting;
      }
    }
    if (m_life.lifespan_asks > 0 && now < m_lifespan_frame + kRevivalWaitFrames) return Move::Waiting;
    press(*give_up);
    ++m_report.lives_ended;
    ++m_report.old_ages;
    if (m_life.player) end_life("ended", "old age");
    return Move::Pressed;
  }
  // One advert revival per life; an advert that is not ready counts as the one. Its reward
  // reaches the dialog a little after the advert has gone, and closes it.
  if (m_life.player && !m_life.revived) {
    if (engine::SceneObject* revive = pressable("text:广告复活")) {
      m_life.revived = true;
      m_revival_frame = m_loop.frames_run();
      press(*revive);
      return Move::Pressed;
    }
  }
  if (m_life.revived && m_loop.frames_run() < m_revival_frame + kRevivalWaitFrames) return Move::Waiting;
  if (engine::SceneObject* give_up = pressable("text:了却此生")) {
    press(*give_up);
    ++m_report.lives_ended;
    ++m_report.defeats;
    if (m_life.player) end_life("ended", "defeat");
    return Move::Pressed;
  }
  // Dialogs the bot does not open itself are closed.
  for (std::string_view close : {"text:关闭", "text:取消"})
    if (press(close)) return Move::Pressed;
  return Move::Waiting;
}

}  // namespace app
