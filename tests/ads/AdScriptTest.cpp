/*
 * Tests the advert service from start-up to the paid bonus, with a scripted SDK in place of the
 * real one. A test fires SDK callbacks on a thread of their own, then steps the loop once so that
 * the queued work runs on the main thread. The results are read from three places: the events 奖励记录
 * has noted, the calls the SDK has recorded, and the log messages, among which a save appears as
 * "<save>". take() empties those messages, so its place in a test decides which ones are compared.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "AdFixture.h"
#include "framework/事件.h"
#include "framework/事件目录.h"

namespace {

// Listens to the seven reward events, as the screens that offer the bonuses do.
struct 奖励记录 : engine::Component {
  std::vector<std::string> 收到;
  std::vector<std::thread::id> 线程;
  // Makes the listener throw, to play a bonus that fails half-way.
  bool 出错 = false;

  // Notes the event before it throws, so that a failing bonus still shows up in 收到.
  void 记(std::string 名) {
    收到.push_back(std::move(名));
    线程.push_back(std::this_thread::get_id());
    if (出错) throw base::DataError("a bonus failed");
  }
  void 高级刷新(int32_t v) { 记("高级刷新 " + std::to_string(v)); }
  void 通用点加十() { 记("通用点加十"); }
  void 坐骑解锁() { 记("坐骑解锁"); }
  void 领取灵石() { 记("领取灵石"); }
  void 领取丹药() { 记("领取丹药"); }
  void 满血复活() { 记("满血复活"); }
  void 延寿复活() { 记("延寿复活"); }

  void 注册() {
    事件& 中心 = 事件::单例();
    中心.添加监听事件(事件目录::高级刷新, 监听器(this, &奖励记录::高级刷新));
    中心.添加监听事件(事件目录::通用点加十, 监听器(this, &奖励记录::通用点加十));
    中心.添加监听事件(事件目录::坐骑解锁, 监听器(this, &奖励记录::坐骑解锁));
    中心.添加监听事件(事件目录::领取灵石, 监听器(this, &奖励记录::领取灵石));
    中心.添加监听事件(事件目录::领取丹药, 监听器(this, &奖励记录::领取丹药));
    中心.添加监听事件(事件目录::满血复活, 监听器(this, &奖励记录::满血复活));
    中心.添加监听事件(事件目录::延寿复活, 监听器(this, &奖励记录::延寿复活));
  }
};

class AdScriptTest : public AdFixture {
 protected:
  奖励记录& listen() {
    auto* r = engine->world().get(engine->world().create("记录"))->add_component<奖励记录>();
    r->注册();
    return *r;
  }
  // Start-up, with the first advert loaded.
  void start() {
    // InitSDK asks for an advert, the SDK reports it loaded, and the step delivers that report.
    // The final take() drops the start-up messages, so that a test compares its own lines alone.
    AdScript::单例().InitSDK();
    on_sdk_thread([this] { sdk->fire_load(); });
    step();
    sdk->ready = true;
    take();
  }
  // Shows an advert for `code` and pays it out from the SDK's thread.
  void watch(int32_t code) {
    // Reward and close are both queued before the one step, so they are handled in that order
    // within the same frame.
    AdScript::单例().播放广告(code);
    on_sdk_thread([this] {
      sdk->fire_reward();
      sdk->fire_closed();
    });
    step();
  }
  // Reads the key from the same settings file the assets hold, so that the tests need not spell it
  // out.
  static std::string file_key() {
    std::ifstream in(std::string(XIUXIAN_ASSETS) + "/config/ads.ini", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return parse_ad_settings(text.str(), "t").value().app_key;
  }
};

TEST_F(AdScriptTest, InitialisesWithTheSettingsAndAsksForTheFirstAdvertWithoutExtras) {
  AdScript::单例().InitSDK();
  EXPECT_EQ(take(), (Lines{"InitSDK", "LoadReward"}));
  ASSERT_EQ(sdk->initialise_calls.size(), 1u);
  EXPECT_EQ(sdk->initialise_calls[0].first, AdScript::AD_APP_ID());
  EXPECT_EQ(sdk->initialise_calls[0].second, file_key());
  EXPECT_EQ(AdScript::REWARD_VIDEO_AD_PLACEMENT_ID().size(), 14u);
  EXPECT_EQ(sdk->register_calls, 1);
  ASSERT_EQ(sdk->loads.size(), 1u);
  EXPECT_EQ(sdk->loads[0].placement_id, AdScript::REWARD_VIDEO_AD_PLACEMENT_ID());
  EXPECT_TRUE(sdk->loads[0].extras.empty());
  EXPECT_EQ(AdScript::单例().object().name(), "AdScript");
  EXPECT_TRUE(AdScript::单例().object().persistent());
}

TEST_F(AdScriptTest, NoAdvertReadyDropsTheRequestWithALogLineAndNoEvent) {
  奖励记录& r = listen();
  AdScript::单例().InitSDK();
  take();
  sdk->ready = false;
  AdScript::单例().播放广告(3);
  step();
  EXPECT_EQ(take(), (Lines{"ad not ready, check your log"}));
  EXPECT_TRUE(sdk->shows.empty());
  EXPECT_EQ(sdk->ready_queries, (Lines{AdScript::REWARD_VIDEO_AD_PLACEMENT_ID()}));
  EXPECT_TRUE(r.收到.empty());
  // The code is kept all the same: a reward the SDK reports anyway is paid under it.
  on_sdk_thread([this] { sdk->fire_reward(); });
  step();
  EXPECT_EQ(r.收到, (Lines{"领取灵石"}));
}

// Code 7 has no event, yet its reward is saved and followed by a new load like the others. The
// codes are played three times over, because callbacks registered again along the way would pay a
// later reward twice.
TEST_F(AdScriptTest, EachCodeRaisesItsEventOncePerRewardThenSavesAndReloads) {
  奖励记录& r = listen();
  start();
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {0, "高级刷新 1"}, {1, "通用点加十"}, {2, "坐骑解锁"}, {3, "领取灵石"},
      {4, "领取丹药"},   {5, "满血复活"},   {6, "延寿复活"}, {7, ""},
  };
  for (int round = 0; round < 3; ++round) {
    for (const auto& [code, event] : cases) {
      SCOPED_TRACE("code " + std::to_string(code) + " round " + std::to_string(round));
      size_t loads = sdk->loads.size();
      int saved = saves;
      r.收到.clear();
      watch(code);
      EXPECT_EQ(r.收到, event.empty() ? Lines{} : Lines{event});
      EXPECT_EQ(saves, saved + 1);
      EXPECT_EQ(sdk->loads.size(), loads + 1) << "the next advert is asked for once";
      Lines log = take();
      // The fourth line comes from the close, which follows the three that the reward writes. The
      // save has to stand before the next load.
      ASSERT_GE(log.size(), 4u);
      EXPECT_EQ(log[0], std::to_string(code));
      EXPECT_EQ(log[1], "<save>");
      EXPECT_EQ(log[2], "LoadReward");
    }
  }
  EXPECT_EQ(sdk->register_calls, 1);
  // Eight codes in three rounds.
  EXPECT_EQ(sdk->shows.size(), 24u);
}

// The service keeps one code at a time: 4 replaces 1 before the reward arrives, so 领取丹药 is paid
// once and 通用点加十 not at all.
TEST_F(AdScriptTest, TwoRequestsBeforeOneRewardPayTheLaterCode) {
  奖励记录& r = listen();
  start();
  AdScript::单例().播放广告(1);
  AdScript::单例().播放广告(4);
  on_sdk_thread([this] { sdk->fire_reward(); });
  step();
  EXPECT_EQ(r.收到, (Lines{"领取丹药"}));
  EXPECT_EQ(saves, 1);
}

TEST_F(AdScriptTest, CallbacksFiredOnAnotherThreadRunOnTheMainThreadAtTheNextFrame) {
  奖励记录& r = listen();
  start();
  AdScript::单例().播放广告(5);
  std::thread::id sdk_thread;
  on_sdk_thread([&] {
    sdk_thread = std::this_thread::get_id();
    sdk->fire_reward();
  });
  EXPECT_TRUE(r.收到.empty()) << "nothing reaches the game on the SDK's thread";
  // Even the log lines wait for the frame.
  EXPECT_TRUE(take().empty());
  step();
  ASSERT_EQ(r.线程.size(), 1u);
  EXPECT_EQ(r.线程[0], std::this_thread::get_id());
  EXPECT_NE(r.线程[0], sdk_thread);
}

TEST_F(AdScriptTest, EveryCallbackWritesItsLine) {
  start();
  const std::string p = AdScript::REWARD_VIDEO_AD_PLACEMENT_ID();
  // Code 9 raises no event, but its reward still logs the number, saves and asks for the next
  // advert. That is why the close after it adds no "LoadReward" of its own.
  AdScript::单例().播放广告(9);
  on_sdk_thread([this] {
    sdk->fire_load();
    sdk->fire_video_start({{"network", "x"}, {"show_id", "1"}});
    sdk->fire_click();
    sdk->fire_video_end({{"a", "say \"hi\""}});
    sdk->fire_reward();
    sdk->fire_closed({});
    sdk->fire_load_fail("-2", "timed out");
    sdk->fire_play_fail("7", "decoder \"x\" failed");
  });
  step();
  Lines log = take();
  // The lines follow the order of firing. A failed load just announces its retry, which is 5 s
  // away and so outside this single step, while a failed play asks for the next advert at once.
  Lines expected = {
      "Developer callback onAdLoad :" + p,
      "Developer onAdVideoStartEvent------->{\"network\":\"x\",\"show_id\":\"1\"}",
      "Developer callback onAdClick :" + p,
      "Developer onAdVideoEndEvent------->{\"a\":\"say \\\"hi\\\"\"}",
      "9",
      "<save>",
      "LoadReward",
      "Developer onAdVideoClosedEvent------->{}",
      "Developer callback onAdLoadFail :" + p + "--erg.code:-2--msg:timed out",
      "LoadReward: retry 1 of 5 in 5 s",
      "\"decoder \\\"x\\\" failed\"",
      "LoadReward",
  };
  EXPECT_EQ(log, expected);
}

TEST_F(AdScriptTest, LoadFailuresAreRetriedAfterGrowingDelaysAtMostFiveTimes) {
  start();
  // Each wait is twice the one before. No load succeeds between the failures, so the count keeps
  // running down from five.
  const std::vector<double> delays = {5, 10, 20, 40, 80};
  for (size_t i = 0; i < delays.size(); ++i) {
    SCOPED_TRACE("retry " + std::to_string(i + 1));
    size_t loads = sdk->loads.size();
    on_sdk_thread([this] { sdk->fire_load_fail("2001", "network unreachable"); });
    step();
    // Stops half a second short of the retry, and the next run covers the rest: for the first
    // delay 4.5 s without a new load, then 0.5 s that brings it.
    run_for(delays[i] - 0.5);
    EXPECT_EQ(sdk->loads.size(), loads) << "not before " << delays[i] << " s";
    run_for(0.5);
    EXPECT_EQ(sdk->loads.size(), loads + 1);
  }
  EXPECT_EQ(AdScript::单例().retries_left(), 0);
  take();
  on_sdk_thread([this] { sdk->fire_load_fail("2001", "network unreachable"); });
  step();
  // Far longer than the longest delay of 80 s, so a sixth retry would show up in the messages.
  // Frames of 5 s keep the wait to about 80 steps.
  run_for(400, 5);
  EXPECT_EQ(take(), (Lines{"Developer callback onAdLoadFail :" + sdk->placement() +
                               "--erg.code:2001--msg:network unreachable",
                           "LoadReward: gave up after 5 retries"}));

  // An advert that loads after all starts the count again.
  AdScript::单例().LoadRewardAD();
  on_sdk_thread([this] { sdk->fire_load(); });
  step();
  EXPECT_EQ(AdScript::单例().retries_left(), 5);
  size_t loads = sdk->loads.size();
  on_sdk_thread([this] { sdk->fire_load_fail("2001", "x"); });
  step();
  // The delay is back at its first value too: 5 s are enough, where the last retry took 80.
  run_for(5);
  EXPECT_EQ(sdk->loads.size(), loads + 1);
}

TEST_F(AdScriptTest, APlayFailureOrACloseWithoutRewardAsksForTheNextAdvert) {
  奖励记录& r = listen();
  start();
  // The base for the whole test: the failed play makes it one more, the close without a reward
  // two, the paid advert three.
  size_t loads = sdk->loads.size();

  AdScript::单例().播放广告(3);
  on_sdk_thread([this] { sdk->fire_play_fail("4001", "video could not be played"); });
  step();
  EXPECT_EQ(take(), (Lines{"\"video could not be played\"", "LoadReward"}));
  EXPECT_EQ(sdk->loads.size(), loads + 1);

  AdScript::单例().播放广告(3);
  on_sdk_thread([this] {
    sdk->fire_video_start();
    sdk->fire_closed({{"rewarded", "false"}});
  });
  step();
  EXPECT_EQ(sdk->loads.size(), loads + 2);
  EXPECT_TRUE(r.收到.empty());
  EXPECT_EQ(saves, 0);

  // After a reward the close asks for nothing more: the reward already did.
  watch(3);
  EXPECT_EQ(sdk->loads.size(), loads + 3);
  EXPECT_EQ(r.收到, (Lines{"领取灵石"}));
}

// The exception skips the save but not the next load, and it does not escape from the step: the
// engine counts it as one error.
TEST_F(AdScriptTest, AFailingBonusStillAsksForTheNextAdvert) {
  奖励记录& r = listen();
  r.出错 = true;
  start();
  size_t loads = sdk->loads.size();
  watch(2);
  EXPECT_EQ(r.收到, (Lines{"坐骑解锁"}));
  EXPECT_EQ(saves, 0) << "a bonus that failed half-way is not saved";
  // One load, although both the reward and the close were fired.
  EXPECT_EQ(sdk->loads.size(), loads + 1);
  EXPECT_EQ(engine->error_count(), 1u);
}

TEST_F(AdScriptTest, TheKeyIsNeverLogged) {
  start();
  watch(1);
  AdScript::单例().播放广告(2);
  on_sdk_thread([this] { sdk->fire_load_fail("x", "y"); });
  // Runs past the first retry at 5 s, so that the messages of a retry are searched as well.
  run_for(6);
  const std::string key = file_key();
  ASSERT_FALSE(lines.empty());
  // take() leaves these whole lines alone, so those written during start-up are still among them.
  for (const std::string& line : lines) EXPECT_EQ(line.find(key), std::string::npos) << line;
  std::ifstream in(data.path() / "xiuxian.log", std::ios::binary);
  std::stringstream file;
  file << in.rdbuf();
  // Shows that the log file has really been written and read; otherwise the search for the key
  // below would pass on an empty text.
  EXPECT_NE(file.str().find("InitSDK"), std::string::npos);
  EXPECT_EQ(file.str().find(key), std::string::npos);
}

}  // namespace
