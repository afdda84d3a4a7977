/*
 * Drives AdScript over the simulated SDK inside a running engine and follows adverts from loading
 * to payment, early close or failure. A component listening for the 领取灵石 event counts payments,
 * while the fixture's save count and message log show what else happened and in what order. An
 * advert must be loaded before it can play, so the first two tests call InitSDK and let two
 * seconds pass before asking for one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AdFixture.h"
#include "ads/SimulatedRewardedVideoSdk.h"
#include "framework/事件.h"
#include "framework/事件目录.h"

namespace {

struct 灵石记录 : engine::Component {
  int 次数 = 0;
  void 领取灵石() { ++次数; }
};

// The whole path through the desktop SDK, headless: the delays count game time.
class SimulatedAdvertTest : public AdFixture {
 protected:
  SimulatedAdvertTest() {
    AdScript::SetSdkFactory([] {
      return std::make_shared<SimulatedRewardedVideoSdk>(SimulatedAdMode::Fill, AdClock::Game);
    });
  }
  // The cast to a reference throws std::bad_cast if AdScript holds another kind of SDK, so a wrong
  // factory shows at once.
  SimulatedRewardedVideoSdk& simulated() { return dynamic_cast<SimulatedRewardedVideoSdk&>(AdScript::单例().sdk()); }
  bool logged(const std::string& line) const { return std::find(messages.begin(), messages.end(), line) != messages.end(); }
};

TEST_F(SimulatedAdvertTest, AFullAdvertPaysItsEventSavesAndLoadsTheNext) {
  auto* 记录 = engine->world().get(engine->world().create("记录"))->add_component<灵石记录>();
  事件::单例().添加监听事件(事件目录::领取灵石, 监听器(记录, &灵石记录::领取灵石));
  const std::string p = AdScript::REWARD_VIDEO_AD_PLACEMENT_ID();

  run_for(30.0);  // the SDK's delays count from when it is asked, not from the start of the run
  AdScript::单例().InitSDK();
  run_for(1.0);
  EXPECT_FALSE(simulated().is_ready(p)) << "still loading";
  run_for(1.0);
  ASSERT_TRUE(simulated().is_ready(p));
  EXPECT_TRUE(logged("Developer callback onAdLoad :" + p));

  AdScript::单例().播放广告(3);
  step();
  ASSERT_TRUE(simulated().showing());
  EXPECT_TRUE(logged("Developer onAdVideoStartEvent------->"
                     "{\"network\":\"simulated\",\"placement_id\":\"" + p + "\",\"rewarded\":\"false\",\"show_id\":\"1\"}"));
  run_for(4.5);
  EXPECT_EQ(记录->次数, 0) << "not before the end of the countdown";
  // Empties the log so that log[0] below is the end event. The advert has run a little over 4.5
  // seconds, and the next 0.75 take it past its five-second countdown.
  take();
  run_for(0.75);
  EXPECT_EQ(记录->次数, 1);
  EXPECT_EQ(saves, 1);
  Lines log = take();
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(log[0].rfind("Developer onAdVideoEndEvent------->", 0), 0u) << log[0];
  EXPECT_EQ(log[1], "3");
  EXPECT_EQ(log[2], "<save>");
  EXPECT_EQ(log[3], "LoadReward");
  EXPECT_EQ(log[4].rfind("Developer onAdVideoClosedEvent------->", 0), 0u) << log[4];
  // One load comes from InitSDK, the other from the LoadReward logged above.
  EXPECT_EQ(simulated().load_requests(), 2);
  EXPECT_TRUE(simulated().last_extras().empty());
  run_for(2.0);
  EXPECT_TRUE(simulated().is_ready(p)) << "the next advert has loaded";
  EXPECT_EQ(take(), (Lines{"Developer callback onAdLoad :" + p}));
}

TEST_F(SimulatedAdvertTest, ClosingEarlyPaysNothingAndLoadsTheNext) {
  auto* 记录 = engine->world().get(engine->world().create("记录"))->add_component<灵石记录>();
  事件::单例().添加监听事件(事件目录::领取灵石, 监听器(记录, &灵石记录::领取灵石));
  AdScript::单例().InitSDK();
  run_for(2.0);
  AdScript::单例().播放广告(3);
  run_for(2.0);
  simulated().close_advert();
  // Long enough to pass the moment the countdown would have paid, and for the next load to finish.
  run_for(10.0);
  EXPECT_EQ(记录->次数, 0);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(simulated().load_requests(), 2);
  EXPECT_TRUE(simulated().is_ready(AdScript::REWARD_VIDEO_AD_PLACEMENT_ID()));
}

// One seed, one run: with the SDK's thread on game time, every answer lands in the same frame.
TEST_F(SimulatedAdvertTest, TwoRunsOfTheSameScriptLogTheSameLinesInTheSameFrames) {
  auto run = [this](SimulatedAdMode mode) {
    stop_engine();
    make_engine();
    AdScript::SetSdkFactory([mode] { return std::make_shared<SimulatedRewardedVideoSdk>(mode, AdClock::Game); });
    std::vector<std::string> seen;
    engine->log().set_listener([&](engine::LogLevel, std::string_view message, std::string_view) {
      // The frame number goes in front of each message, so the comparison fails on a line that
      // comes one frame late as well as on a different line.
      seen.push_back(std::to_string(engine->world().frame()) + " " + std::string(message));
    });
    AdScript::单例().InitSDK();
    for (int i = 0; i < 3; ++i) {
      step(150);
      AdScript::单例().播放广告(i);
      step(400);
    }
    // The listener holds a reference to the local seen, so it must be removed before this function
    // returns.
    engine->log().set_listener({});
    return seen;
  };
  for (SimulatedAdMode mode : {SimulatedAdMode::Fill, SimulatedAdMode::LoadFail, SimulatedAdMode::PlayFail}) {
    SCOPED_TRACE(std::string(simulated_ad_mode_name(mode)));
    std::vector<std::string> a = run(mode);
    std::vector<std::string> b = run(mode);
    // Without a minimum, two runs that logged nothing would compare equal and pass.
    EXPECT_GT(a.size(), 8u);
    EXPECT_EQ(a, b);
  }
}

}  // namespace
