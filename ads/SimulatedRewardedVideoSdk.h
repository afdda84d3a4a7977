// The desktop stand-in for a rewarded-video SDK, so that every advert path of the game can be
// tried without a phone: it "loads" on its own worker thread after a short delay and answers by
// its mode (fill: an advert; nofill: the network has none; loadfail: the request fails;
// playfail: the advert loads but will not play). A shown advert counts down on screen and pays
// the reward when it is watched to the end; closing it early pays nothing.
//
// Load answers come from the worker thread; the stages of a shown advert come from the main
// thread (tick, close_advert). The service wraps its callbacks for the main thread either way.
// Operations: main thread only. Own it through a shared pointer: the per-frame player it puts in
// the scene refers back to it weakly.
//
//   auto sdk = std::make_shared<SimulatedRewardedVideoSdk>(SimulatedAdMode::Fill, AdClock::Game);
//   sdk->initialise(id, key);       // also puts the per-frame player into the current world
//   sdk->load(placement, {});
//   sdk->tick(2.0);                 // the player does this every frame with the game time
//   if (sdk->is_ready(placement)) sdk->show(placement);
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "ads/RewardedVideoSdk.h"
#include "ads/SimulatedAdWorker.h"
#include "engine/core/Component.h"

enum class SimulatedAdMode { Fill, NoFill, LoadFail, PlayFail };

// "fill", "nofill", "loadfail", "playfail".
std::optional<SimulatedAdMode> parse_simulated_ad_mode(std::string_view text);
std::string_view simulated_ad_mode_name(SimulatedAdMode mode);

// How long things take, in seconds on the worker's clock (loads, play failure) or in game time
// (the advert on screen).
struct SimulatedAdTiming {
  double load = 1.5;
  double no_fill = 2.0;
  double load_fail = 1.0;
  double play_fail = 0.5;
  double countdown = 5.0;
};

// The advert on screen, for the overlay.
struct SimulatedAdShowing {
  std::string placement_id;
  double seconds_left = 0;
};

class SimulatedAdPlayer;

class SimulatedRewardedVideoSdk final : public RewardedVideoSdk,
                                        public std::enable_shared_from_this<SimulatedRewardedVideoSdk> {
 public:
  // The answers it gives, for logs and tests.
  static constexpr std::string_view kNoFillCode = "3001";
  static constexpr std::string_view kLoadFailCode = "2001";
  static constexpr std::string_view kPlayFailCode = "4001";
  static constexpr std::string_view kNotInitialisedCode = "1001";

  SimulatedRewardedVideoSdk(SimulatedAdMode mode, AdClock clock, SimulatedAdTiming timing = {});
  ~SimulatedRewardedVideoSdk() override;

  void initialise(std::string_view app_id, std::string_view app_key) override;
  void register_callbacks(RewardedVideoCallbacks callbacks) override;
  void load(std::string_view placement_id, const AdExtras& extras) override;
  bool is_ready(std::string_view placement_id) override;
  void show(std::string_view placement_id) override;

  // Once per frame with the frame's game time (the player component calls it): moves the game
  // clock, so that loads due by then answer, and counts the advert on screen down; watched to the
  // end it reports its end, the reward and its close.
  void tick(double game_time);

  // The advert on screen, if any.
  std::optional<SimulatedAdShowing> showing() const;
  // The close button: an advert closed before its end pays nothing.
  void close_advert();
  // A press on the advert itself.
  void click_advert();

  SimulatedAdMode mode() const { return m_mode; }
  AdClock clock() const { return m_worker.clock(); }
  const SimulatedAdTiming& timing() const { return m_timing; }
  // Load requests made, and the extras of the last one (tests).
  int load_requests() const;
  AdExtras last_extras() const;

 private:
  struct Showing {
    std::string placement_id;
    double started = 0;
    uint64_t number = 0;
  };

  RewardedVideoCallbacks callbacks() const;
  AdCallbackInfo info(const Showing& showing, bool rewarded) const;
  void answer_load(const std::string& placement_id);
  void fail_play(const std::string& placement_id, std::string_view code, std::string_view message);
  void ensure_player();
  double frame_time() const;

  const SimulatedAdMode m_mode;
  const SimulatedAdTiming m_timing;
  mutable std::mutex m_mutex;  // guards what the worker thread touches: callbacks, loads, ready
  RewardedVideoCallbacks m_callbacks;
  std::set<std::string, std::less<>> m_loading;
  std::set<std::string, std::less<>> m_ready;
  int m_load_requests = 0;
  AdExtras m_last_extras;
  bool m_initialised = false;
  // Main thread only.
  std::optional<Showing> m_showing;
  uint64_t m_shown = 0;
  double m_now = 0;
  engine::Ref<SimulatedAdPlayer> m_player;
  SimulatedAdWorker m_worker;  // last: its thread stops first, before anything it touches goes
};
