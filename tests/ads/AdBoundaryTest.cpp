/*
 * Checks what stands between the advert SDK and the game: on_main_thread, which turns SDK
 * callbacks into queued jobs, and the helpers that write JSON text. The scripted SDK fires from a
 * worker thread, and the jobs run when the test thread calls queue.run().
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "JobQueue.h"
#include "ads/AdJson.h"
#include "ads/AdMainThread.h"
#include "ads/ScriptedRewardedVideoSdk.h"

namespace {

TEST(AdMainThread, CallbacksFiredOnAnotherThreadRunOnlyWhenTheQueueRuns) {
  JobQueue queue;
  std::vector<std::string> seen;
  std::vector<std::thread::id> threads;
  RewardedVideoCallbacks target;
  target.on_ad_load = [&](AdSender, const AdPlacementEvent& e) {
    seen.push_back("load " + e.placement_id);
    threads.push_back(std::this_thread::get_id());
  };
  target.on_ad_load_fail = [&](AdSender, const AdErrorEvent& e) {
    seen.push_back("fail " + e.code + " " + e.message);
    threads.push_back(std::this_thread::get_id());
  };
  target.on_ad_video_end = [&](AdSender, const AdCallbackEvent& e) {
    seen.push_back("end " + e.info.at("k"));
    threads.push_back(std::this_thread::get_id());
  };
  ScriptedRewardedVideoSdk sdk;
  sdk.register_callbacks(on_main_thread(target, queue.poster()));
  sdk.load("p1", {});

  std::thread worker([&] {
    sdk.fire_load_fail("7", "down");
    sdk.fire_load();
    sdk.fire_video_end({{"k", "v"}});
  });
  // Joined before the checks, so that seen can be read without a lock.
  worker.join();
  EXPECT_TRUE(seen.empty()) << "nothing may run on the SDK's thread";
  EXPECT_EQ(queue.run(), 3u);
  // The order is that of firing, not the order in which the callbacks were set above.
  EXPECT_EQ(seen, (std::vector<std::string>{"fail 7 down", "load p1", "end v"}));
  for (std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

// A wrapper around an empty callback would look set and have nothing to call.
TEST(AdMainThread, EmptyCallbacksStayEmpty) {
  JobQueue queue;
  RewardedVideoCallbacks target;
  target.on_ad_click = [](AdSender, const AdPlacementEvent&) {};
  RewardedVideoCallbacks wrapped = on_main_thread(target, queue.poster());
  EXPECT_TRUE(wrapped.on_ad_click);
  EXPECT_FALSE(wrapped.on_ad_load);
  EXPECT_FALSE(wrapped.on_reward);
  EXPECT_FALSE(wrapped.on_ad_video_closed);
}

TEST(AdJson, EscapesWhatWouldBreakTheLineAndKeepsUtf8) {
  EXPECT_EQ(ad_json_string("plain"), "\"plain\"");
  EXPECT_EQ(ad_json_string("a\"b\\c"), "\"a\\\"b\\\\c\"");
  // Newline and tab have short escapes; the control character 1 takes the four-digit form.
  EXPECT_EQ(ad_json_string("line\nbreak\t\x01"), "\"line\\nbreak\\t\\u0001\"");
  EXPECT_EQ(ad_json_string("灵石"), "\"灵石\"");
  EXPECT_EQ(ad_json_object({}), "{}");
  // Fields come out in key order, a before b, though given the other way round.
  EXPECT_EQ(ad_json_object({{"b", "2"}, {"a", "x\"y"}}), "{\"a\":\"x\\\"y\",\"b\":\"2\"}");
}

}  // namespace
