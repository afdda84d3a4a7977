// An SDK whose answers a test decides: it records every call the service makes (initialise,
// register, load with its extras, is-ready, show) and fires any of the eight callbacks on
// demand, on whatever thread the test calls from, as a phone SDK may.
//
//   auto sdk = std::make_shared<ScriptedRewardedVideoSdk>();
//   ... the service registers and loads ...
//   sdk->ready = true;
//   std::thread([&] { sdk->fire_reward(); }).join();   // fired off the main thread
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/RewardedVideoSdk.h"

class ScriptedRewardedVideoSdk final : public RewardedVideoSdk {
 public:
  struct LoadCall {
    std::string placement_id;
    AdExtras extras;
  };

  void initialise(std::string_view app_id, std::string_view app_key) override;
  void register_callbacks(RewardedVideoCallbacks callbacks) override;
  void load(std::string_view placement_id, const AdExtras& extras) override;
  bool is_ready(std::string_view placement_id) override;
  void show(std::string_view placement_id) override;

  // Fire the callbacks as registered, with the placement of the last load (or "" before any).
  void fire_load();
  void fire_load_fail(std::string code, std::string message);
  void fire_video_start(AdCallbackInfo info = {});
  void fire_video_end(AdCallbackInfo info = {});
  void fire_play_fail(std::string code, std::string message);
  void fire_click();
  void fire_reward();
  void fire_closed(AdCallbackInfo info = {});

  std::string placement() const;

  // What the service did.
  std::vector<std::pair<std::string, std::string>> initialise_calls;  // (app id, key)
  int register_calls = 0;
  std::vector<LoadCall> loads;
  std::vector<std::string> ready_queries;
  std::vector<std::string> shows;
  // What is_ready answers.
  bool ready = false;

 private:
  RewardedVideoCallbacks m_callbacks;
};
