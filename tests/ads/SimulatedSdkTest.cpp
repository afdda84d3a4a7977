/*
 * Tests the simulated SDK without an engine, in two layers. SimulatedAdWorker is tested first: it
 * runs scheduled jobs on its own thread, either when advance_to moves game time forward or by the
 * wall clock. SimulatedRewardedVideoSdk is then driven through load, show and tick, and a Recorder
 * turns its callbacks into short lines to compare. The times given to tick are absolute, not
 * steps, so each test passes rising values and works out due times from the last one.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/SimulatedAdWorker.h"
#include "ads/SimulatedRewardedVideoSdk.h"

namespace {

// Records every callback, with the thread it came on; callbacks may arrive on the worker.
struct Recorder {
  std::mutex mutex;
  std::vector<std::string> lines;
  std::vector<std::thread::id> threads;

  void add(std::string line) {
    std::lock_guard lock(mutex);
    lines.push_back(std::move(line));
    threads.push_back(std::this_thread::get_id());
  }
  // Both lists are emptied under one lock, so lines and threads keep matching entry for entry.
  std::vector<std::string> take() {
    std::lock_guard lock(mutex);
    threads.clear();
    return std::exchange(lines, {});
  }

  // The callbacks capture this, so the Recorder must outlive the SDK; the tests declare it first,
  // and it is destroyed last. Start and closed lines carry the event's rewarded value, and
  // failures carry their code.
  RewardedVideoCallbacks callbacks() {
    RewardedVideoCallbacks cb;
    cb.on_ad_load = [this](AdSender, const AdPlacementEvent& e) { add("load " + e.placement_id); };
    cb.on_ad_load_fail = [this](AdSender, const AdErrorEvent& e) { add("load_fail " + e.code); };
    cb.on_ad_video_start = [this](AdSender, const AdCallbackEvent& e) { add("start " + e.info.at("rewarded")); };
    cb.on_ad_video_end = [this](AdSender, const AdCallbackEvent&) { add("end"); };
    cb.on_ad_video_play_fail = [this](AdSender, const AdErrorEvent& e) { add("play_fail " + e.code); };
    cb.on_ad_click = [this](AdSender, const AdPlacementEvent&) { add("click"); };
    cb.on_reward = [this](AdSender, const AdCallbackEvent&) { add("reward"); };
    cb.on_ad_video_closed = [this](AdSender, const AdCallbackEvent& e) { add("closed " + e.info.at("rewarded")); };
    return cb;
  }
};

using Lines = std::vector<std::string>;

TEST(SimulatedAdWorker, GameClockRunsJobsWhenTimeReachesThemInOrder) {
  SimulatedAdWorker worker(AdClock::Game);
  std::mutex mutex;
  std::vector<int> ran;
  std::thread::id worker_thread;
  // Jobs write under the mutex, but the checks read ran without it: they count on due jobs having
  // finished when advance_to returns.
  auto job = [&](int n) {
    return [&, n] {
      std::lock_guard lock(mutex);
      ran.push_back(n);
      worker_thread = std::this_thread::get_id();
    };
  };
  worker.schedule(2.0, job(2));
  worker.schedule(1.0, job(1));
  worker.schedule(1.0, job(11));  // same due time: order of scheduling
  worker.advance_to(0.999);
  EXPECT_TRUE(ran.empty());
  worker.advance_to(1.0);
  EXPECT_EQ(ran, (std::vector<int>{1, 11}));
  // Time stays at 1.0, so the job scheduled next is due at 1.5 and has not run at 1.49. Had time
  // gone back to 0.5, it would have been due at 1.0 and run too early.
  worker.advance_to(0.5);  // time never goes back
  worker.schedule(0.5, job(3));
  worker.advance_to(1.49);
  EXPECT_EQ(ran.size(), 2u);
  // One jump passes both due times, and the job due at 1.5 runs before the one due at 2.0,
  // although that was scheduled first.
  worker.advance_to(5.0);
  EXPECT_EQ(ran, (std::vector<int>{1, 11, 3, 2}));
  EXPECT_NE(worker_thread, std::this_thread::get_id());
  EXPECT_EQ(worker.pending(), 0u);
}

TEST(SimulatedAdWorker, JobsScheduledByAJobThatAreDueRunInTheSameAdvance) {
  SimulatedAdWorker worker(AdClock::Game);
  std::atomic<int> count = 0;
  worker.schedule(1.0, [&] {
    ++count;
    // No delay at time 1.0 means due at 1.0, so it must run before the advance_to that started its
    // parent returns.
    worker.schedule(0.0, [&] { ++count; });
  });
  worker.advance_to(1.0);
  EXPECT_EQ(count.load(), 2);
}

TEST(SimulatedAdWorker, WallClockRunsByItselfAndDropsJobsOnDestruction) {
  std::atomic<bool> done = false;
  {
    SimulatedAdWorker worker(AdClock::Wall);
    worker.schedule(0.01, [&] { done = true; });
    // Polls for at least a second before giving up, and leaves as soon as the job has run.
    for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(done.load());
    // Still an hour from due when the worker is destroyed, so the destructor must neither run it
    // nor wait for it.
    worker.schedule(3600, [] { ADD_FAILURE() << "a dropped job ran"; });
  }
}

struct ModeCase {
  SimulatedAdMode mode;
  Lines after_load;
  bool ready;
};

TEST(SimulatedSdk, EachModeAnswersTheLoadOnTheWorkerAfterItsDelay) {
  const SimulatedAdTiming timing;
  const std::vector<ModeCase> cases = {
      {SimulatedAdMode::Fill, {"load p"}, true},
      {SimulatedAdMode::NoFill, {"load_fail 3001"}, false},
      {SimulatedAdMode::LoadFail, {"load_fail 2001"}, false},
      {SimulatedAdMode::PlayFail, {"load p"}, true},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(std::string(simulated_ad_mode_name(c.mode)));
    Recorder rec;
    SimulatedRewardedVideoSdk sdk(c.mode, AdClock::Game, timing);
    sdk.initialise("00000000000000", "0123456789abcdef0123456789abcdef");
    sdk.register_callbacks(rec.callbacks());
    sdk.load("p", {});
    // PlayFail takes the plain load delay, since its load succeeds and only the show fails.
    double delay = c.mode == SimulatedAdMode::NoFill     ? timing.no_fill
                   : c.mode == SimulatedAdMode::LoadFail ? timing.load_fail
                                                         : timing.load;
    sdk.tick(delay - 0.01);
    EXPECT_TRUE(rec.take().empty());
    EXPECT_FALSE(sdk.is_ready("p"));
    sdk.tick(delay);
    {
      // The lock needs its own block: take() below locks the same mutex, which is not recursive.
      std::lock_guard lock(rec.mutex);
      ASSERT_EQ(rec.threads.size(), 1u);
      EXPECT_NE(rec.threads[0], std::this_thread::get_id()) << "load answers come from the SDK's thread";
    }
    EXPECT_EQ(rec.take(), c.after_load);
    EXPECT_EQ(sdk.is_ready("p"), c.ready);
    EXPECT_FALSE(sdk.is_ready("other"));
  }
}

TEST(SimulatedSdk, WatchedToTheEndPaysTheRewardThenCloses) {
  Recorder rec;
  SimulatedRewardedVideoSdk sdk(SimulatedAdMode::Fill, AdClock::Game);
  sdk.initialise("00000000000000", "0123456789abcdef0123456789abcdef");
  sdk.register_callbacks(rec.callbacks());
  sdk.load("p", {{"ignored", "x"}});
  sdk.tick(10);
  rec.take();
  sdk.show("p");
  EXPECT_FALSE(sdk.is_ready("p")) << "an advert plays once";
  EXPECT_EQ(rec.take(), (Lines{"start false"}));
  ASSERT_TRUE(sdk.showing());
  EXPECT_DOUBLE_EQ(sdk.showing()->seconds_left, 5.0);
  sdk.click_advert();
  // Shown at 10 with five seconds to run, the advert ends at 15, so half a second is left here.
  sdk.tick(14.5);
  EXPECT_DOUBLE_EQ(sdk.showing()->seconds_left, 0.5);
  EXPECT_EQ(rec.take(), (Lines{"click"}));
  sdk.tick(15.0);
  EXPECT_FALSE(sdk.showing());
  EXPECT_EQ(rec.take(), (Lines{"end", "reward", "closed true"}));
  sdk.tick(30);
  EXPECT_TRUE(rec.take().empty());
  EXPECT_EQ(sdk.load_requests(), 1);
  EXPECT_EQ(sdk.last_extras().size(), 1u);
}

TEST(SimulatedSdk, ClosedEarlyPaysNothing) {
  Recorder rec;
  SimulatedRewardedVideoSdk sdk(SimulatedAdMode::Fill, AdClock::Game);
  sdk.initialise("00000000000000", "0123456789abcdef0123456789abcdef");
  sdk.register_callbacks(rec.callbacks());
  sdk.load("p", {});
  sdk.tick(2);
  sdk.show("p");
  // Shown at 2, it would end at 7. Closing 0.1 seconds before that must also cancel the end and
  // the reward, which the tick to 20 would otherwise bring.
  sdk.tick(6.9);
  sdk.close_advert();
  sdk.tick(20);
  EXPECT_EQ(rec.take(), (Lines{"load p", "start false", "closed false"}));
}

TEST(SimulatedSdk, PlayFailAndShowsThatCannotPlay) {
  Recorder rec;
  SimulatedRewardedVideoSdk sdk(SimulatedAdMode::PlayFail, AdClock::Game);
  sdk.initialise("00000000000000", "0123456789abcdef0123456789abcdef");
  sdk.register_callbacks(rec.callbacks());
  sdk.show("p");  // nothing loaded
  EXPECT_EQ(rec.take(), (Lines{"play_fail 4001"}));
  sdk.load("p", {});
  sdk.tick(2);
  rec.take();
  sdk.show("p");
  EXPECT_FALSE(sdk.showing());
  EXPECT_FALSE(sdk.is_ready("p"));
  // A loaded advert fails half a second after the show at 2, so at 2.5, whereas the show with
  // nothing loaded was answered without a tick.
  sdk.tick(2.49);
  EXPECT_TRUE(rec.take().empty());
  sdk.tick(2.5);
  EXPECT_EQ(rec.take(), (Lines{"play_fail 4001"}));
}

TEST(SimulatedSdk, OneLoadAtATimeAndNoAdvertBeforeInitialisation) {
  Recorder rec;
  SimulatedRewardedVideoSdk sdk(SimulatedAdMode::Fill, AdClock::Game);
  sdk.register_callbacks(rec.callbacks());
  sdk.load("p", {});
  sdk.tick(0);
  EXPECT_EQ(rec.take(), (Lines{"load_fail 1001"}));
  sdk.initialise("00000000000000", "0123456789abcdef0123456789abcdef");
  sdk.load("p", {});
  // Ignored while the first load is under way, so only one answer comes, yet load_requests counts
  // it along with the refused one.
  sdk.load("p", {});
  sdk.tick(5);
  EXPECT_EQ(rec.take(), (Lines{"load p"}));
  EXPECT_EQ(sdk.load_requests(), 3);
}

TEST(SimulatedSdk, ModeNames) {
  for (auto mode : {SimulatedAdMode::Fill, SimulatedAdMode::NoFill, SimulatedAdMode::LoadFail, SimulatedAdMode::PlayFail})
    EXPECT_EQ(parse_simulated_ad_mode(simulated_ad_mode_name(mode)), mode);
  EXPECT_FALSE(parse_simulated_ad_mode("Fill"));
  EXPECT_FALSE(parse_simulated_ad_mode(""));
}

}  // namespace
