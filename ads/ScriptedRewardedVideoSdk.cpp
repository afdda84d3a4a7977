/*
 * Keeps the arguments of the service's calls in public lists and the registered callbacks in
 * m_callbacks; the fire_ methods then call those directly on the caller's thread. Nothing links
 * the two sides by itself: load fires no callback and show leaves ready as it was, so a test plays
 * out each step. An event carries the placement of the last load, whatever show was given. Firing
 * a callback that was not registered, or was registered empty, does nothing.
 */
#include "ads/ScriptedRewardedVideoSdk.h"

void ScriptedRewardedVideoSdk::initialise(std::string_view app_id, std::string_view app_key) {
  initialise_calls.emplace_back(std::string(app_id), std::string(app_key));
}

void ScriptedRewardedVideoSdk::register_callbacks(RewardedVideoCallbacks callbacks) {
  ++register_calls;
  // The new set replaces the old one whole, so a callback left empty here stops firing.
  m_callbacks = std::move(callbacks);
}

void ScriptedRewardedVideoSdk::load(std::string_view placement_id, const AdExtras& extras) {
  loads.push_back({std::string(placement_id), extras});
}

bool ScriptedRewardedVideoSdk::is_ready(std::string_view placement_id) {
  // The query is recorded whatever the answer, which is the ready flag alone, for any placement.
  ready_queries.emplace_back(placement_id);
  return ready;
}

void ScriptedRewardedVideoSdk::show(std::string_view placement_id) { shows.emplace_back(placement_id); }

std::string ScriptedRewardedVideoSdk::placement() const { return loads.empty() ? "" : loads.back().placement_id; }

void ScriptedRewardedVideoSdk::fire_load() {
  if (m_callbacks.on_ad_load) m_callbacks.on_ad_load(this, {placement()});
}
void ScriptedRewardedVideoSdk::fire_load_fail(std::string code, std::string message) {
  if (m_callbacks.on_ad_load_fail) m_callbacks.on_ad_load_fail(this, {placement(), std::move(code), std::move(message)});
}
void ScriptedRewardedVideoSdk::fire_video_start(AdCallbackInfo info) {
  if (m_callbacks.on_ad_video_start) m_callbacks.on_ad_video_start(this, {placement(), std::move(info)});
}
void ScriptedRewardedVideoSdk::fire_video_end(AdCallbackInfo info) {
  if (m_callbacks.on_ad_video_end) m_callbacks.on_ad_video_end(this, {placement(), std::move(info)});
}
void ScriptedRewardedVideoSdk::fire_play_fail(std::string code, std::string message) {
  if (m_callbacks.on_ad_video_play_fail)
    m_callbacks.on_ad_video_play_fail(this, {placement(), std::move(code), std::move(message)});
}
void ScriptedRewardedVideoSdk::fire_click() {
  if (m_callbacks.on_ad_click) m_callbacks.on_ad_click(this, {placement()});
}
void ScriptedRewardedVideoSdk::fire_reward() {
  if (m_callbacks.on_reward) m_callbacks.on_reward(this, {placement(), {}});
}
void ScriptedRewardedVideoSdk::fire_closed(AdCallbackInfo info) {
  if (m_callbacks.on_ad_video_closed) m_callbacks.on_ad_video_closed(this, {placement(), std::move(info)});
}
