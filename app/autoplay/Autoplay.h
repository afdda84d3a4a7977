// The autoplay bot: plays the game the way a person would, only by pressing the buttons that
// are on screen, through the same pointer path and the same target lookup as the script driver.
// It may read the current life's records to decide (how strong a monster is, what a merchant
// asks, which map fits), but every change it makes is a press. It begins a life when none is
// open (rolling and spending the points), explores, taps the cards worth tapping, buys from a
// merchant while the stones last, moves to a harder map when its power allows, fights what it
// can beat and flees what it cannot, keeps its backpack in order on the wealth screen
// (AutoplayWealth.h), buys or earns the next mount and rides the best one (AutoplayMounts.h),
// takes the daily and newbie gifts from the settings and watches their free stones and pills
// adverts now and then, takes one advert revival per life and ends the life at its next defeat,
// takes the lifespan advert once at old age and ends the life the next time, ascends when it
// may, then begins the next life. Two strategies choose the maps: the default climbs as the
// power allows; "jump" moves to the hardest map at once and stays there. It stops after the
// given number of taps, when the game quits (a data error under --strict), or when nothing can
// be pressed for a long while, which it reports as a failure: a living player should never be
// left without something to do.
//
// Besides the report (AutoplayReport.h), it writes to the game's log a line per life begun and
// ended and a sample every 100 taps ("autoplay: …"), which the balance report reads. With the
// environment variable XIUXIAN_AUTOPLAY_TRACE set it also logs every press; a run that gets
// stuck logs the last presses before it stopped.
//
//   app::Autoplay bot(engine, loop, 2000);
//   int status = bot.run();
//   std::printf("%s\n", bot.report().json().c_str());
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/AutoplayReport.h"
#include "base/DurableFile.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Loop.h"

class 玩家;
class 场景交互单位;
class 道具;
namespace engine {
class SceneObject;
}

namespace app {

enum class AutoplayStrategy { Climb, Jump };

class Autoplay {
 public:
  // Frames with nothing to press before the bot gives up (30 s of game time; an advert takes
  // about 7).
  static constexpr int kStuckFrames = 1800;
  // Every so many taps a sample line goes to the log.
  static constexpr uint64_t kSampleTaps = 100;
  // Taps with no life open before the bot gives up (creating one takes about 30).
  static constexpr uint64_t kTapsWithoutLife = 500;
  static constexpr size_t kRecentPresses = 20;

  // The free stones and pills adverts of the settings are watched every so many taps, by turns.
  static constexpr uint64_t kAdvertTaps = 400;

  Autoplay(engine::Engine& engine, engine::Loop& loop, uint64_t taps,
           AutoplayStrategy strategy = AutoplayStrategy::Climb);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // Plays until the taps are spent; returns the status the process ends with: 0, the engine's
  // status when the game quit (3 for a data error under --strict), or 2 when it got stuck.
  int run();

  const AutoplayReport& report() const { return m_report; }
  // After each frame the bot waits for the save that frame handed to the writer thread (the
  // default), so a seed plays the same every run. The frame benchmark turns it off to time
  // frames while the writer works beside them.
  void wait_for_saves(bool wait) { m_wait_for_saves = wait; }
  // Why the run stopped early; empty when it did not.
  const std::string& failure() const { return m_failure; }

 private:
  enum class Move { Pressed, Waiting };

  // Counts the save file's writes: each durable write ends with one rename.
  class CountingFileOps final : public base::FileOps {
   public:
    int rename(const std::string& from, const std::string& to) override;
    uint64_t writes = 0;
  };

  // The life being played, from its start (or resumption) to its end.
  struct Life {
    std::shared_ptr<玩家> player;
    uint64_t number = 0;
    uint64_t first_tap = 0;
    int64_t start_age = 0;
    int64_t last_age = 0;
    int32_t realm = 0;
    bool revived = false;
    bool extended = false;  // the lifespan advert taken (or given up on) at old age
    int lifespan_asks = 0;
    // The report's counters when the life began: its own actions are the difference.
    AutoplayReport at_start;
    uint64_t bought = 0;       // pieces bought from merchants
    uint64_t map_changes = 0;  // maps chosen in the map panel
  };

  // What is on screen: the open panels (objects named after their asset path) and the board.
  struct Screen {
    std::set<std::string, std::less<>> panels;
    engine::SceneObject* board = nullptr;  // "翻牌区域" of the home board
    bool has(std::string_view panel) const { return panels.contains(panel); }
  };

  // ---- The loop (Autoplay.cpp) ----
  Move decide();
  Screen look() const;
  // Presses the button through the pointer in the next frame's input phase, then lets the
  // game settle: the answer of a fight, loads and panels that arrive in later frames.
  void press(engine::SceneObject& button);
  bool press(std::string_view target);
  // Turns the mouse wheel over the scroll view `view`, in the next frame's input phase, one step
  // towards `row` (a row of its list below or above the fold).
  void scroll_towards(const engine::SceneObject& view, const engine::SceneObject& row);
  engine::SceneObject* pressable(std::string_view target) const;
  std::vector<engine::SceneObject*> all_pressable(std::string_view target) const;
  void frame();
  bool ended() const;
  void observe();
  void begin_life(bool begun);
  // How: "ended" (then `cause` says defeat, old age or ascension), "open" or "left".
  void end_life(const char* how, const char* cause = nullptr);
  void sample();
  void fail(const std::string& why);

  // ---- The screens (AutoplayScreens.cpp, AutoplayHome.cpp) ----
  Move on_title();
  Move on_slots();
  Move on_creation();
  Move on_dialog();
  Move on_merchant();
  Move on_maps();
  Move on_home(const Screen& screen);
  // The settings screen's free gifts (AutoplaySettings.cpp): whether the life has one waiting,
  // opening the screen for it (at most once per life and day), and taking it there.
  bool wants_gifts(const 玩家& wj) const;
  bool open_settings_for_gifts(const 玩家& wj);
  Move on_settings();
  // Opens the settings for a free advert when one is due.
  bool open_settings_for_advert();
  Move on_blocked(玩家& wj);
  // A card worth tapping now, or null: its object and its record.
  engine::SceneObject* pick_card(玩家& wj, std::shared_ptr<场景交互单位>& record);
  // The map to move to, or -1: harder while the power allows, easier when it no longer holds.
  int32_t wanted_map(const 玩家& wj) const;
  void new_board();

  // ---- The wealth screen (AutoplayWealth.cpp) ----
  Move on_wealth();
  // Opens the wealth screen from the board when the backpack holds something to do.
  bool open_wealth(玩家& wj);
  struct WealthVisit {
    int presses = 0;
    int looks = 0;
    int scrolls = 0;
    std::set<const 道具*> skipped;  // wishes the screen would not grant on this visit
    std::set<const 道具*> reshown;  // products waited for by showing their tab again
    uint64_t next_tap = 0;          // no new visit before this tap
  };
  WealthVisit m_wealth;

  // ---- The mount screen (AutoplayMounts.cpp) ----
  Move on_mounts();
  // Opens the mount screen from the board when there is a mount to ride or to unlock.
  bool open_mounts(玩家& wj);
  struct MountVisit {
    uint64_t life = 0;          // the life the visits are for
    int64_t next_age = 0;       // no new visit before the life is this many months old
    int32_t unlocked = 0;       // the unlocked count and the ridden key last seen
    int32_t ridden = 0;
    bool changed = false;       // something was unlocked or ridden on this visit
    bool by_advert = false;     // the last unlock asked for was an advert
    bool adverts_done = false;  // an advert was tried on this visit
    uint64_t advert_frame = 0;  // the frame its button was pressed; 0 when none is awaited
    uint64_t last_look = 0;     // the frame of the last look at the screen
    int looks = 0;
    int scrolls = 0;
  };
  MountVisit m_mounts;

  engine::Engine& m_engine;
  engine::Loop& m_loop;
  uint64_t m_budget;
  AutoplayStrategy m_strategy;
  bool m_trace;
  bool m_wait_for_saves = true;
  std::deque<std::string> m_recent;
  AutoplayReport m_report;
  std::string m_failure;
  CountingFileOps m_file_ops;
  std::chrono::steady_clock::time_point m_started;

  Life m_life;
  std::shared_ptr<玩家> m_ended;  // the life played last, once it has ended
  uint64_t m_lives = 0;
  // Character creation: rolls made and points spent for the life being created.
  int m_rolls = 0;
  int m_spent = 0;
  // Whether the board on screen is a secret realm's.
  bool m_realm_board = false;
  // The last card tapped, to see what came of it.
  std::shared_ptr<场景交互单位> m_tapped;
  // Per board: merchants visited and secret realms tried (and how often).
  std::vector<std::shared_ptr<场景交互单位>> m_visited;
  std::map<std::shared_ptr<场景交互单位>, int> m_tries;
  // The merchant open now, and the rows bought from it on this visit.
  std::shared_ptr<场景交互单位> m_merchant;
  std::set<int> m_bought;
  // The frame the revival's advert was asked for.
  uint64_t m_revival_frame = 0;
  // The map being chosen in the map panel, and explorations to wait before the next change.
  int32_t m_map_target = -1;
  int m_map_scrolls = 0;
  int m_map_cooldown = 0;
  // Frames the board has been waited for, and frames with nothing pressed.
  int m_board_waits = 0;
  int m_list_waits = 0;
  // Taps since a life was last open: too many, and the bot is going round in circles.
  uint64_t m_taps_without_life = 0;
  int m_idle = 0;
  // The life and day the settings were last opened for their gifts.
  std::string m_gifts_visited;
  // The tap the next free advert is due at, whether the settings were opened for it, and how
  // many were watched (stones and pills take turns).
  uint64_t m_advert_tap = kAdvertTaps;
  bool m_advert_due = false;
  uint64_t m_adverts = 0;
  uint64_t m_advert_frame = 0;
  // The frame the lifespan advert was last asked for, and the last frame an advert was on screen.
  uint64_t m_lifespan_frame = 0;
  uint64_t m_advert_seen_frame = 0;
};

}  // namespace app
