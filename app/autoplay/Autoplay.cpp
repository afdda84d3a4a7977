// The bot's loop: look at the screen, press one button (or wait a frame), let the game settle,
// read the life's numbers. The screens it knows are handled in AutoplayScreens.cpp and
// AutoplayHome.cpp.
#include "app/autoplay/Autoplay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/Options.h"
#include "app/driver/TargetFinder.h"
#include "app/driver/TargetPath.h"
#include "app/driver/WidgetAccess.h"
#include "engine/ui/Placement.h"
#include "base/Format.h"
#include "data/修为.h"
#include "data/地图.h"
#include "data/存档.h"
#include "data/玩家.h"
#include "data/资源.h"

namespace app {

namespace {

// Panels are scene objects named after their asset path.
constexpr std::string_view kPanelPrefix = "UI/";

// A press lands in the next frame; a fight's answer comes one frame later still.
constexpr int kSettleFrames = 2;
// Loads and main-thread work still waiting after that are waited for, up to this many frames.
constexpr int kSettleMaxFrames = 120;

}  // namespace

int Autoplay::CountingFileOps::rename(const std::string& from, const std::string& to) {
  const int result = base::FileOps::rename(from, to);
  if (result == 0) ++writes;
  return result;
}

Autoplay::Autoplay(engine::Engine& engine, engine::Loop& loop, uint64_t taps, AutoplayStrategy strategy)
    : m_engine(engine),
      m_loop(loop),
      m_budget(taps),
      m_strategy(strategy),
      m_trace(std::getenv("XIUXIAN_AUTOPLAY_TRACE") != nullptr) {
  存档::单例().设置文件操作(&m_file_ops);
}

Autoplay::~Autoplay() { 存档::单例().设置文件操作(nullptr); }

int Autoplay::run() {
  m_started = std::chrono::steady_clock::now();
  m_engine.log().info(base::format("autoplay: {0} taps", m_budget));
  // Nothing is laid out before the first frame, so nothing could be pressed yet.
  frame();
  while (!ended() && m_report.taps < m_budget) {
    const uint64_t before = m_report.taps;
    // A press that found no point to land on counts as a wait, so the frames go on.
    if (decide() == Move::Pressed && m_report.taps != before) {
      m_idle = 0;
    } else {
      frame();
      if (++m_idle > kStuckFrames) {
        fail(base::format("nothing to press for {0} frames", kStuckFrames));
        break;
      }
    }
    observe();
    if (m_report.taps == before) continue;
    if (m_report.taps % kSampleTaps == 0) sample();
    m_taps_without_life = m_life.player ? 0 : m_taps_without_life + (m_report.taps - before);
    if (m_taps_without_life > kTapsWithoutLife) fail(base::format("no life was open for {0} taps", kTapsWithoutLife));
  }
  observe();
  if (m_life.player) {
    m_report.stones = m_life.player->灵石();
    end_life("open");
  }

  m_report.frames = m_loop.frames_run();
  m_report.errors = m_engine.error_count();
  m_report.saves = m_file_ops.writes;
  m_report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
  m_engine.log().info("autoplay: done " + m_report.json());
  if (!m_failure.empty()) return kExitScriptFailed;
  if (m_engine.quit_requested()) return m_engine.exit_status();
  return kExitOk;
}

Autoplay::Move Autoplay::decide() {
  const Screen screen = look();
  // An advert on screen is watched to its end; its close button would forfeit the reward.
  if (screen.has("UI/广告/模拟广告")) {
    m_advert_seen_frame = m_loop.frames_run();
    return Move::Waiting;
  }
  if (screen.has("UI/弹框/弹框")) return on_dialog();
  if (screen.has("UI/设置/设置")) return on_settings();
  if (screen.has("UI/商人/商人")) return on_merchant();
  if (screen.has("UI/地图/地图面板")) return on_maps();
  if (screen.has("UI/财富/财富")) return on_wealth();
  if (screen.has("UI/坐骑/坐骑")) return on_mounts();
  if (screen.has("UI/首页/开局")) return on_creation();
  if (screen.has("UI/首页/转世")) return on_slots();
  if (screen.has("UI/主页/主页")) return on_home(screen);
  // Another screen over the title (a stand-in): back out of it.
  for (const std::string& panel : screen.panels)
    if (panel != "UI/首页/首页" && press(panel + "/返回")) return Move::Pressed;
  if (screen.has("UI/首页/首页")) return on_title();
  // The consent scene, on the first start of a data directory, comes before everything.
  if (press("同意")) return Move::Pressed;
  return Move::Waiting;
}

Autoplay::Screen Autoplay::look() const {
  Screen screen;
  engine::World& world = m_engine.world();
  auto visit = [&](engine::SceneObject& o) {
    if (!o.active_in_hierarchy()) return;
    const std::string& name = o.name();
    if (name.starts_with(kPanelPrefix))
      screen.panels.insert(name);
    // The simulated advert is not a panel of the UI manager: its object keeps its template's
    // name. It is listed under its asset path like the panels, so that the bot waits it out
    // instead of pressing into it.
    else if (name == "模拟广告")
      screen.panels.insert("UI/广告/模拟广告");
    else if (name == "翻牌区域")
      screen.board = &o;
  };
  for (const auto* list : {&world.scene_objects(), &world.persistent_objects()})
    for (engine::ObjectRef r : *list) world.visit(r, visit);
  return screen;
}

std::vector<engine::SceneObject*> Autoplay::all_pressable(std::string_view target) const {
  return find_pressable(m_engine.world(), m_engine.pointer(), target);
}

engine::SceneObject* Autoplay::pressable(std::string_view target) const {
  std::vector<engine::SceneObject*> found = all_pressable(target);
  return found.empty() ? nullptr : found.front();
}

bool Autoplay::press(std::string_view target) {
  engine::SceneObject* button = pressable(target);
  if (!button) return false;
  press(*button);
  return true;
}

void Autoplay::press(engine::SceneObject& button) {
  engine::PointerInput& input = m_engine.pointer();
  const std::optional<engine::Vec2> point = input.press_point(*pressable_widget(button));
  if (!point) return;
  const engine::ObjectRef wanted = button.ref();
  const std::string path = object_path(button);
  engine::ObjectRef reached;
  m_loop.post_input([&input, at = *point, &reached] {
    engine::Interactive* handler = input.handler_at(at);
    reached = handler ? handler->object_ref() : engine::ObjectRef{};
    input.press(at);
    input.release(at);
  });
  ++m_report.taps;
  if (m_trace) m_engine.log().info("autoplay: press " + path);
  m_recent.push_back(path);
  if (m_recent.size() > kRecentPresses) m_recent.pop_front();
  m_board_waits = 0;
  frame();
  // Something arrived over the button between the look and the press (an advert's overlay).
  if (reached != wanted) m_engine.log().warning("autoplay: the press on " + path + " reached something else");
  for (int i = 1; i < kSettleFrames && !ended(); ++i) frame();
  for (int i = 0; i < kSettleMaxFrames && !ended(); ++i) {
    if (m_engine.assets().pending_requests() == 0 && m_engine.main_thread().pending() == 0) break;
    frame();
  }
}

void Autoplay::frame() {
  if (m_engine.quit_requested()) return;
  m_loop.step();
  // The writer thread's outcome reaches the main-thread queue whenever the write ends, and the
  // bot settles until that queue is empty: left to the thread's timing, the number of frames a
  // press takes (and with them the game time the timed cards and adverts see) would differ from
  // run to run of one seed. Waiting here for what the frame handed over keeps a seed's run the
  // same every time.
  if (m_wait_for_saves) 存档::单例().等待写入器();
}

bool Autoplay::ended() const { return m_engine.quit_requested() || !m_failure.empty(); }

void Autoplay::observe() {
  const std::shared_ptr<玩家>& wj = 资源::单例().玩家;
  if (!m_life.player || wj != m_life.player || !wj->单位) return;
  const 单位& me = *wj->单位;
  m_report.months += me.当前寿命 - m_life.last_age;
  m_life.last_age = me.当前寿命;
  if (me.修为) m_life.realm = std::max(m_life.realm, me.修为->索引);
  m_report.highest_realm = std::max(m_report.highest_realm, m_life.realm);
}

void Autoplay::begin_life(bool begun) {
  const std::shared_ptr<玩家>& wj = 资源::单例().玩家;
  // The data store keeps pointing at a life that has ended until another one begins.
  if (!wj || !wj->单位 || wj == m_life.player || wj == m_ended) return;
  if (m_life.player) end_life("left");
  m_life = Life{};
  m_life.player = wj;
  m_life.number = ++m_lives;
  m_life.first_tap = m_report.taps;
  m_life.start_age = m_life.last_age = wj->单位->当前寿命;
  m_life.at_start = m_report;
  if (begun) ++m_report.lives_begun;
  new_board();
  m_engine.log().info(
      base::format("autoplay: life {0} {1} at tap {2}", m_life.number, begun ? "begun" : "resumed", m_report.taps));
  observe();
}

void Autoplay::end_life(const char* how, const char* cause) {
  observe();
  const 玩家& wj = *m_life.player;
  const AutoplayReport& a = m_life.at_start;
  const AutoplayReport& b = m_report;
  m_engine.log().info(base::format(
      "autoplay: life {0} {1} at tap {2}: realm {3}, {4} months, {5} stones, {6} taps, {7} bought, {8} maps chosen{9}",
      m_life.number, how, m_report.taps, m_life.realm, m_life.last_age - m_life.start_age, wj.灵石(),
      m_report.taps - m_life.first_tap, m_life.bought, m_life.map_changes,
      m_life.revived ? ", an advert revival asked for" : ""));
  // What the life did on the screens, one line of its own for the balance report.
  m_engine.log().info(base::format(
      "autoplay: life {0} actions: equip {1}, upgrade {2}, pill {3}, forge {4}, sale {5}, mount {6}, gift {7}, "
      "advert {8}, lifespan {9}; end {10}",
      m_life.number, b.equips - a.equips, b.upgrades - a.upgrades, b.pills - a.pills, b.forges - a.forges,
      b.sales - a.sales, b.mounts - a.mounts, b.gifts - a.gifts,
      (b.stone_adverts + b.pill_adverts) - (a.stone_adverts + a.pill_adverts), b.lifespan_adverts - a.lifespan_adverts,
      cause ? cause : how));
  m_ended = m_life.player;
  m_life = Life{};
}

void Autoplay::sample() {
  const std::shared_ptr<玩家>& wj = m_life.player;
  if (!wj) {
    m_engine.log().info(base::format("autoplay: tap {0}: month {1}, no life", m_report.taps, m_report.months));
    return;
  }
  const 单位& me = *wj->单位;
  m_engine.log().info(
      base::format("autoplay: tap {0}: month {1}, life {2} month {3}, realm {4}, stones {5}, map {6}, power {7}/{8}",
                   m_report.taps, m_report.months, m_life.number, m_life.last_age - m_life.start_age, m_life.realm,
                   wj->灵石(), wj->地图 ? wj->地图->索引 : -1, me.当前战斗力(), me.满状态战斗力()));
}

void Autoplay::fail(const std::string& why) {
  m_failure = base::format("autoplay stopped at tap {0}: {1}", m_report.taps, why);
  std::fprintf(stderr, "xiuxian: %s\n", m_failure.c_str());
  m_engine.log().error(m_failure);
  for (const std::string& path : m_recent) m_engine.log().info("autoplay: pressed before: " + path);
}

void Autoplay::new_board() {
  m_realm_board = false;
  m_tapped.reset();
  m_visited.clear();
  m_tries.clear();
}

void Autoplay::scroll_towards(const engine::SceneObject& view, const engine::SceneObject& row) {
  const engine::Vec2 centre = engine::screen_center(view);
  // Layout space has y up: a row below the view's centre needs the list moved up.
  const float steps = engine::screen_center(row).y < centre.y ? -1.0f : 1.0f;
  engine::PointerInput& input = m_engine.pointer();
  m_loop.post_input([&input, centre, steps] { input.wheel(centre, {0, steps}); });
}

}  // namespace app
