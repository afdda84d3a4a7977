#include "ads/AdMainThread.h"

#include <memory>
#include <utility>

namespace {

// The wrapped callback owns its copy of the target through a shared pointer, so the posted job
// stays valid even if the SDK drops the wrapper before the queue runs.
template <class Event>
std::function<void(AdSender, const Event&)> posted(std::function<void(AdSender, const Event&)> target,
                                                   const AdMainThreadPost& post) {
  if (!target) return {};
  auto shared = std::make_shared<const std::function<void(AdSender, const Event&)>>(std::move(target));
  return [shared, post](AdSender sender, const Event& event) {
    post([shared, sender, event] { (*shared)(sender, event); });
  };
}

}  // namespace

RewardedVideoCallbacks on_main_thread(RewardedVideoCallbacks target, AdMainThreadPost post) {
  RewardedVideoCallbacks out;
  out.on_ad_load = posted(std::move(target.on_ad_load), post);
  out.on_ad_load_fail = posted(std::move(target.on_ad_load_fail), post);
  out.on_ad_video_start = posted(std::move(target.on_ad_video_start), post);
  out.on_ad_video_end = posted(std::move(target.on_ad_video_end), post);
  out.on_ad_video_play_fail = posted(std::move(target.on_ad_video_play_fail), post);
  out.on_ad_click = posted(std::move(target.on_ad_click), post);
  out.on_reward = posted(std::move(target.on_reward), post);
  out.on_ad_video_closed = posted(std::move(target.on_ad_video_closed), post);
  return out;
}
