/*
 * Plays the part of an advert network with timers. A load schedules answer_load on the worker,
 * which moves the placement from m_loading to m_ready unless the mode or a missing initialise
 * makes it fail; show takes it out of m_ready and starts the countdown, and tick or close_advert
 * ends it. Fields that both threads touch are used under m_mutex. Callbacks are copied out and
 * called with the mutex released, so a callback may call back into the SDK without a deadlock.
 */
#include "ads/SimulatedRewardedVideoSdk.h"

#include <utility>

#include "ads/SimulatedAdPlayer.h"
#include "engine/core/World.h"

// Matches exactly, case included: "Fill" gives nullopt. The words must stay the same as in
// simulated_ad_mode_name and in the --ads check of parse_options.
std::optional<SimulatedAdMode> parse_simulated_ad_mode(std::string_view text) {
  if (text == "fill") return SimulatedAdMode::Fill;
  if (text == "nofill") return SimulatedAdMode::NoFill;
  if (text == "loadfail") return SimulatedAdMode::LoadFail;
  if (text == "playfail") return SimulatedAdMode::PlayFail;
  return std::nullopt;
}

std::string_view simulated_ad_mode_name(SimulatedAdMode mode) {
  switch (mode) {
    case SimulatedAdMode::Fill: return "fill";
    case SimulatedAdMode::NoFill: return "nofill";
    case SimulatedAdMode::LoadFail: return "loadfail";
    case SimulatedAdMode::PlayFail: return "playfail";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new mode is not handled.
  return "fill";
}

SimulatedRewardedVideoSdk::SimulatedRewardedVideoSdk(SimulatedAdMode mode, AdClock clock, SimulatedAdTiming timing)
    : m_mode(mode), m_timing(timing), m_worker(clock) {}

SimulatedRewardedVideoSdk::~SimulatedRewardedVideoSdk() = default;

void SimulatedRewardedVideoSdk::initialise(std::string_view app_id, std::string_view app_key) {
  // A network SDK would send the identifiers to its servers; this one has nobody to ask and
  // keeps neither, the key least of all.
  {
    std::lock_guard lock(m_mutex);
    // Either identifier being empty leaves the SDK uninitialised, and loads are then answered with
    // kNotInitialisedCode.
    m_initialised = !app_id.empty() && !app_key.empty();
  }
  ensure_player();
}

void SimulatedRewardedVideoSdk::register_callbacks(RewardedVideoCallbacks callbacks) {
  std::lock_guard lock(m_mutex);
  m_callbacks = std::move(callbacks);
}

void SimulatedRewardedVideoSdk::load(std::string_view placement_id, const AdExtras& extras) {
  std::string placement(placement_id);
  double delay = 0;
  {
    std::lock_guard lock(m_mutex);
    // Counted before the duplicate check, so load_requests also includes requests that start no
    // new load.
    ++m_load_requests;
    m_last_extras = extras;
    // One request per placement at a time, as the network SDKs do: asking again while a load is
    // under way changes nothing.
    if (m_loading.contains(placement)) return;
    m_loading.insert(placement);
    if (!m_initialised) {
      // Without initialise the failure has nothing to wait for, but it still goes through the
      // worker, so load itself does not call back.
      delay = 0;
    } else {
      switch (m_mode) {
        case SimulatedAdMode::Fill:
        case SimulatedAdMode::PlayFail: delay = m_timing.load; break;
        case SimulatedAdMode::NoFill: delay = m_timing.no_fill; break;
        case SimulatedAdMode::LoadFail: delay = m_timing.load_fail; break;
      }
    }
  }
  // Scheduling from the frame's time matters on the game clock: a load at frame time 3.0 with a
  // delay of 1.5 is due at 4.5, even if the clock still stands at 2.9.
  m_worker.schedule(delay, [this, placement] { answer_load(placement); }, frame_time());
}

// On the worker thread.
void SimulatedRewardedVideoSdk::answer_load(const std::string& placement_id) {
  RewardedVideoCallbacks cb;
  bool initialised;
  {
    std::lock_guard lock(m_mutex);
    // The placement leaves m_loading and enters m_ready before the callback runs, so on_ad_load
    // already sees is_ready true and on_ad_load_fail can ask for the next load at once.
    m_loading.erase(placement_id);
    // Read when the answer is due, not when the load was made: an initialise in between lets an
    // early load succeed.
    initialised = m_initialised;
    if (initialised && (m_mode == SimulatedAdMode::Fill || m_mode == SimulatedAdMode::PlayFail))
      m_ready.insert(placement_id);
    cb = m_callbacks;
  }
  if (!initialised) {
    if (cb.on_ad_load_fail)
      cb.on_ad_load_fail(this, {placement_id, std::string(kNotInitialisedCode), "sdk not initialised"});
    return;
  }
  switch (m_mode) {
    case SimulatedAdMode::Fill:
    case SimulatedAdMode::PlayFail:
      if (cb.on_ad_load) cb.on_ad_load(this, {placement_id});
      break;
    case SimulatedAdMode::NoFill:
      if (cb.on_ad_load_fail) cb.on_ad_load_fail(this, {placement_id, std::string(kNoFillCode), "no fill"});
      break;
    case SimulatedAdMode::LoadFail:
      if (cb.on_ad_load_fail)
        cb.on_ad_load_fail(this, {placement_id, std::string(kLoadFailCode), "network unreachable"});
      break;
  }
}

bool SimulatedRewardedVideoSdk::is_ready(std::string_view placement_id) {
  std::lock_guard lock(m_mutex);
  // std::less<> lets the set compare with a string_view, so no temporary string is built.
  return m_ready.contains(placement_id);
}

void SimulatedRewardedVideoSdk::show(std::string_view placement_id) {
  std::string placement(placement_id);
  // Checked before m_ready is touched, so a refused show does not use up the advert loaded for
  // that placement.
  if (m_showing) return fail_play(placement, kPlayFailCode, "an advert is already on screen");
  bool was_ready;
  {
    std::lock_guard lock(m_mutex);
    was_ready = m_ready.erase(placement) > 0;  // an advert is played once
  }
  if (!was_ready) return fail_play(placement, kPlayFailCode, "no advert loaded");
  // The advert is already out of m_ready here, so after a play failure the placement needs a new
  // load. The failure is reported by the worker after play_fail seconds, and m_showing stays
  // empty.
  if (m_mode == SimulatedAdMode::PlayFail) {
    m_worker.schedule(
        m_timing.play_fail, [this, placement] { fail_play(placement, kPlayFailCode, "video could not be played"); },
        frame_time());
    return;
  }
  // Show numbers start at 1 and go up only for adverts that really start; refused or failed shows
  // take none.
  m_showing = Showing{placement, frame_time(), ++m_shown};
  RewardedVideoCallbacks cb = callbacks();
  if (cb.on_ad_video_start) cb.on_ad_video_start(this, {placement, info(*m_showing, false)});
}

void SimulatedRewardedVideoSdk::fail_play(const std::string& placement_id, std::string_view code,
                                          std::string_view message) {
  RewardedVideoCallbacks cb = callbacks();
  if (cb.on_ad_video_play_fail)
    cb.on_ad_video_play_fail(this, {placement_id, std::string(code), std::string(message)});
}

void SimulatedRewardedVideoSdk::tick(double game_time) {
  // Set first, because frame_time falls back on m_now when there is no world.
  m_now = game_time;
  m_worker.advance_to(game_time);
  // With a start at 10.0 and a countdown of 5.0, a tick at 14.9 returns here and one at 15.0 goes
  // on to the end.
  if (!m_showing || game_time - m_showing->started < m_timing.countdown) return;
  Showing done = std::move(*m_showing);
  // Cleared before the callbacks, so one of them can show another advert without being told that
  // one is on screen. The local copy keeps the details for all three calls.
  m_showing.reset();
  RewardedVideoCallbacks cb = callbacks();
  if (cb.on_ad_video_end) cb.on_ad_video_end(this, {done.placement_id, info(done, true)});
  if (cb.on_reward) cb.on_reward(this, {done.placement_id, info(done, true)});
  if (cb.on_ad_video_closed) cb.on_ad_video_closed(this, {done.placement_id, info(done, true)});
}

std::optional<SimulatedAdShowing> SimulatedRewardedVideoSdk::showing() const {
  if (!m_showing) return std::nullopt;
  // Counts from the last tick, so the value stands still between ticks; a late tick cannot make it
  // negative.
  double left = m_timing.countdown - (m_now - m_showing->started);
  return SimulatedAdShowing{m_showing->placement_id, left < 0 ? 0 : left};
}

void SimulatedRewardedVideoSdk::close_advert() {
  if (!m_showing) return;
  Showing closed = std::move(*m_showing);
  m_showing.reset();
  RewardedVideoCallbacks cb = callbacks();
  // Only the close is reported, with "rewarded" set to "false"; the end and the reward come from
  // tick alone.
  if (cb.on_ad_video_closed) cb.on_ad_video_closed(this, {closed.placement_id, info(closed, false)});
}

void SimulatedRewardedVideoSdk::click_advert() {
  if (!m_showing) return;
  RewardedVideoCallbacks cb = callbacks();
  if (cb.on_ad_click) cb.on_ad_click(this, {m_showing->placement_id});
}

int SimulatedRewardedVideoSdk::load_requests() const {
  std::lock_guard lock(m_mutex);
  return m_load_requests;
}

AdExtras SimulatedRewardedVideoSdk::last_extras() const {
  std::lock_guard lock(m_mutex);
  return m_last_extras;
}

RewardedVideoCallbacks SimulatedRewardedVideoSdk::callbacks() const {
  std::lock_guard lock(m_mutex);
  return m_callbacks;
}

AdCallbackInfo SimulatedRewardedVideoSdk::info(const Showing& showing, bool rewarded) const {
  return {{"network", "simulated"},
          {"placement_id", showing.placement_id},
          {"show_id", std::to_string(showing.number)},
          {"rewarded", rewarded ? "true" : "false"}};
}

double SimulatedRewardedVideoSdk::frame_time() const {
  // The running frame's game time; the last tick's when there is no world (tests that tick by
  // hand).
  return engine::World::has_current() ? engine::World::current().time() : m_now;
}

void SimulatedRewardedVideoSdk::ensure_player() {
  // A later initialise finds m_player set and adds no second player, which would tick the SDK
  // twice a frame.
  if (m_player || !engine::World::has_current()) return;
  std::weak_ptr<SimulatedRewardedVideoSdk> self = weak_from_this();
  if (self.expired()) return;  // not owned by a shared pointer: the caller ticks it
  engine::World& world = engine::World::current();
  engine::ObjectRef object = world.create(std::string(SimulatedAdPlayer::kObjectName));
  world.keep_across_scenes(object);
  m_player = world.get(object)->add_component<SimulatedAdPlayer>(std::move(self));
}
