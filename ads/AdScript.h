// The rewarded-advert service: every bonus the player earns by watching a video goes through it.
// A screen asks for an advert with a reward code (播放广告); when the SDK reports the reward, the
// service raises the event of that code, writes the save and asks for the next advert. It knows
// nothing of the bonuses: a code goes in, an event name comes out.
//
// A scene-object singleton (its object "AdScript" survives scene loads), so that it can wait for
// a retry across frames. Main thread only: its SDK callbacks reach it through the main-thread
// queue, never on the SDK's own thread. Every line it writes goes to the game's log.
//
//   AdScript::单例().InitSDK();      // start-up, after the tables and saves are loaded
//   AdScript::单例().播放广告(3);     // the settings screen's free spirit stones
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ads/RewardedVideoSdk.h"
#include "engine/core/Routine.h"
#include "framework/继承单例.h"

// Makes the SDK the service talks to; called once per service, the first time it needs one.
using AdSdkFactory = std::function<std::shared_ptr<RewardedVideoSdk>()>;

class AdScript : public 继承单例<AdScript> {
 public:
  static constexpr std::string_view 类名 = "AdScript";

  // After a load failure the advert is asked for again after 5, 10, 20, 40 and 80 seconds of
  // game time, one retry per failure; an advert that loads starts the count again. After the
  // fifth failed retry the service stops asking (and logs that it gave up).
  static constexpr int kLoadRetries = 5;
  static constexpr double kFirstRetrySeconds = 5;

  AdScript() { set_wants_update(false); }

  // The identifiers issued for this application, read once from the settings asset
  // "config/ads" (ads/AdSettings.h). A setting that is missing or not of its form is a data error.
  static const std::string& REWARD_VIDEO_AD_PLACEMENT_ID();
  static const std::string& AD_APP_ID();

  // Logs "InitSDK", starts the SDK with the application's id and key, then asks for the first
  // advert.
  void InitSDK();
  // Logs "LoadReward", registers the eight callbacks with the SDK the first time, and asks for a
  // rewarded video with no extras.
  void LoadRewardAD();
  // Shows the loaded advert, or logs "ad not ready, check your log" and drops the request;
  // false then, so the screen can tell the player.
  bool ShowRewardAD();
  // Keeps the reward code `v` for the next reward, then shows an advert; false when none was
  // ready (the screen shows 未就绪提示 beside the button).
  bool 播放广告(int32_t v);
  static constexpr std::string_view 未就绪提示 = "广告尚未准备好，请稍后再试";

  // The SDK callbacks, run on the main thread.
  void onAdLoad(AdSender sender, const AdPlacementEvent& e);
  void onAdLoadFail(AdSender sender, const AdErrorEvent& e);
  void onAdVideoStartEvent(AdSender sender, const AdCallbackEvent& e);
  void onAdVideoEndEvent(AdSender sender, const AdCallbackEvent& e);
  void onAdVideoPlayFail(AdSender sender, const AdErrorEvent& e);
  void onAdClick(AdSender sender, const AdPlacementEvent& e);
  void onReward(AdSender sender, const AdCallbackEvent& e);
  void onAdVideoClosedEvent(AdSender sender, const AdCallbackEvent& e);

  // Which SDK a new service gets, set once by the game's start-up (ads/安装广告服务.h); an empty
  // factory restores the default, the simulated SDK filling every request, on game time when
  // headless.
  static void SetSdkFactory(AdSdkFactory factory);

  // The SDK this service talks to (made on first use).
  RewardedVideoSdk& sdk();
  // Retries left after the load failures since the last advert loaded (tests, tools).
  int retries_left() const { return kLoadRetries - _重试次数; }

 protected:
  void on_destroy() override;

 private:
  static const std::string& AD_APP_KEY();
  void 写日志(std::string_view 行) const;
  void 请求重试();
  engine::Routine 重试(double 秒);
  RewardedVideoCallbacks 回调();

  int32_t 广告类型 = 0;
  bool _已注册回调 = false;
  // The advert on screen: whether it has paid out yet. A close without a reward, or a play
  // failure, asks for the next advert, so the advert buttons never go dead.
  bool _播放中 = false;
  bool _已发奖励 = false;
  int _重试次数 = 0;
  engine::RoutineHandle _重试例程;
  std::shared_ptr<RewardedVideoSdk> _sdk;
};
