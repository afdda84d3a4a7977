// The boundary between the advert service and a rewarded-video advertising SDK: the five
// operations the game needs (initialise, register callbacks, load, is-ready, show) and the eight
// callbacks an SDK reports through. A phone SDK goes behind this interface; on the desktop the
// simulated SDK stands in for it, and tests use the scripted one.
//
// Threads: the game calls the operations on the main thread only. An SDK may fire its callbacks
// on any thread and at any time after they are registered, so the service never registers its
// own methods directly: it registers them wrapped by on_main_thread (AdMainThread.h).
//
//   sdk.initialise(app_id, app_key);
//   sdk.register_callbacks(on_main_thread(callbacks, post));
//   sdk.load(placement, {});
//   if (sdk.is_ready(placement)) sdk.show(placement);
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

class RewardedVideoSdk;

// String extras of a load request. Ordered, so that whatever is written from it reads the same
// from run to run.
using AdExtras = std::map<std::string, std::string>;

// What an SDK tells about a video in progress (network, revenue, placement and the like); the
// game only writes it to the log.
using AdCallbackInfo = std::map<std::string, std::string>;

// The SDK that fired a callback. Callbacks are handed between threads, so it travels as a plain
// pointer; it stays valid for as long as the service that owns the SDK.
using AdSender = const RewardedVideoSdk*;

// A callback that names only its placement: loaded, clicked.
struct AdPlacementEvent {
  std::string placement_id;
};

// A failure: loading or playing.
struct AdErrorEvent {
  std::string placement_id;
  std::string code;
  std::string message;
};

// A stage of a video: started, ended, rewarded, closed.
struct AdCallbackEvent {
  std::string placement_id;
  AdCallbackInfo info;
};

// The eight callbacks. An empty function is simply not called.
struct RewardedVideoCallbacks {
  std::function<void(AdSender, const AdPlacementEvent&)> on_ad_load;
  std::function<void(AdSender, const AdErrorEvent&)> on_ad_load_fail;
  std::function<void(AdSender, const AdCallbackEvent&)> on_ad_video_start;
  std::function<void(AdSender, const AdCallbackEvent&)> on_ad_video_end;
  std::function<void(AdSender, const AdErrorEvent&)> on_ad_video_play_fail;
  std::function<void(AdSender, const AdPlacementEvent&)> on_ad_click;
  std::function<void(AdSender, const AdCallbackEvent&)> on_reward;
  std::function<void(AdSender, const AdCallbackEvent&)> on_ad_video_closed;
};

class RewardedVideoSdk {
 public:
  virtual ~RewardedVideoSdk() = default;

  // Starts the SDK for this application.
  virtual void initialise(std::string_view app_id, std::string_view app_key) = 0;
  // Replaces the callbacks the SDK reports through.
  virtual void register_callbacks(RewardedVideoCallbacks callbacks) = 0;
  // Asks for a rewarded video for the placement; the answer comes as on_ad_load or
  // on_ad_load_fail.
  virtual void load(std::string_view placement_id, const AdExtras& extras) = 0;
  virtual bool is_ready(std::string_view placement_id) = 0;
  // Plays the loaded video of the placement; what happens is told through the callbacks.
  virtual void show(std::string_view placement_id) = 0;
};
