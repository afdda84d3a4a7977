#include "ads/AdScript.h"

#include <optional>
#include <string>
#include <utility>

#include "ads/AdJson.h"
#include "ads/AdMainThread.h"
#include "ads/AdSettings.h"
#include "ads/SimulatedRewardedVideoSdk.h"
#include "ads/安装广告服务.h"
#include "base/Error.h"
#include "base/Format.h"
#include "data/存档.h"
#include "engine/assets/Asset.h"
#include "engine/runtime/Engine.h"
#include "framework/事件.h"
#include "framework/事件目录.h"

namespace {

// The desktop build has no advertising network: it plays simulated adverts that always fill.
std::shared_ptr<RewardedVideoSdk> 默认SDK() { return 模拟广告SDK(engine::Engine::current(), SimulatedAdMode::Fill); }

AdSdkFactory& SDK工厂() {
  static AdSdkFactory 工厂 = 默认SDK;
  return 工厂;
}

// Read on first use and kept for the life of the process, like the build settings they are.
const AdSettings& 广告设置() {
  static std::optional<AdSettings> 已读;
  if (!已读) {
    auto 文本 = engine::Engine::current().assets().load_as<engine::TextAsset>(kAdSettingsAsset);
    if (!文本) throw base::DataError(base::format("{0}: the advert settings are missing", kAdSettingsAsset));
    base::Result<AdSettings> 结果 = parse_ad_settings(文本->text(), kAdSettingsAsset);
    if (!结果) throw base::DataError(结果.error());
    已读 = std::move(结果.value());
  }
  return *已读;
}

}  // namespace

const std::string& AdScript::REWARD_VIDEO_AD_PLACEMENT_ID() { return 广告设置().placement_id; }
const std::string& AdScript::AD_APP_ID() { return 广告设置().app_id; }
const std::string& AdScript::AD_APP_KEY() { return 广告设置().app_key; }

void AdScript::SetSdkFactory(AdSdkFactory factory) { SDK工厂() = factory ? std::move(factory) : AdSdkFactory(默认SDK); }

RewardedVideoSdk& AdScript::sdk() {
  if (!_sdk) {
    _sdk = SDK工厂()();
    if (!_sdk) throw std::logic_error("the advert SDK factory made no SDK");
  }
  return *_sdk;
}

void AdScript::on_destroy() {
  // An SDK thread stops here; callbacks it already posted find the service gone and are dropped.
  _sdk.reset();
}

void AdScript::写日志(std::string_view 行) const { engine::Engine::current().log().info(行); }

void AdScript::InitSDK() {
  写日志("InitSDK");
  sdk().initialise(AD_APP_ID(), AD_APP_KEY());
  LoadRewardAD();
}

void AdScript::LoadRewardAD() {
  写日志("LoadReward");
  const std::string& 广告位 = REWARD_VIDEO_AD_PLACEMENT_ID();
  if (!_已注册回调) {
    // Once for the life of the service: registering again would run every reward twice.
    sdk().register_callbacks(回调());
    _已注册回调 = true;
  }
  sdk().load(广告位, AdExtras{});
}

bool AdScript::ShowRewardAD() {
  const std::string& 广告位 = REWARD_VIDEO_AD_PLACEMENT_ID();
  if (!sdk().is_ready(广告位)) {
    写日志("ad not ready, check your log");
    return false;
  }
  _播放中 = true;
  _已发奖励 = false;
  sdk().show(广告位);
  return true;
}

bool AdScript::播放广告(int32_t v) {
  广告类型 = v;
  return ShowRewardAD();
}

// The callbacks hold the service by handle: a callback still queued when the service's object
// is gone is dropped instead of reaching freed memory.
RewardedVideoCallbacks AdScript::回调() {
  engine::Ref<AdScript> 自己(this);
  auto 转到 = [自己](auto 方法) {
    return [自己, 方法](AdSender 发送者, const auto& 参数) {
      if (AdScript* 服务 = 自己.get()) (服务->*方法)(发送者, 参数);
    };
  };
  RewardedVideoCallbacks 回调;
  回调.on_ad_load = 转到(&AdScript::onAdLoad);
  回调.on_ad_load_fail = 转到(&AdScript::onAdLoadFail);
  回调.on_ad_video_start = 转到(&AdScript::onAdVideoStartEvent);
  回调.on_ad_video_end = 转到(&AdScript::onAdVideoEndEvent);
  回调.on_ad_video_play_fail = 转到(&AdScript::onAdVideoPlayFail);
  回调.on_ad_click = 转到(&AdScript::onAdClick);
  回调.on_reward = 转到(&AdScript::onReward);
  回调.on_ad_video_closed = 转到(&AdScript::onAdVideoClosedEvent);
  engine::MainThreadQueue* 队列 = &engine::Engine::current().main_thread();
  return on_main_thread(std::move(回调), [队列](std::function<void()> 任务) { 队列->post(std::move(任务)); });
}

void AdScript::onAdLoad(AdSender, const AdPlacementEvent& e) {
  写日志("Developer callback onAdLoad :" + e.placement_id);
  _重试次数 = 0;
}

void AdScript::onAdLoadFail(AdSender, const AdErrorEvent& e) {
  写日志("Developer callback onAdLoadFail :" + e.placement_id + "--erg.code:" + e.code + "--msg:" + e.message);
  请求重试();
}

void AdScript::onAdVideoStartEvent(AdSender, const AdCallbackEvent& e) {
  写日志("Developer onAdVideoStartEvent------->" + ad_json_object(e.info));
}

void AdScript::onAdVideoEndEvent(AdSender, const AdCallbackEvent& e) {
  写日志("Developer onAdVideoEndEvent------->" + ad_json_object(e.info));
}

void AdScript::onAdVideoPlayFail(AdSender, const AdErrorEvent& e) {
  写日志(ad_json_string(e.message));
  _播放中 = false;
  LoadRewardAD();
}

void AdScript::onAdClick(AdSender, const AdPlacementEvent& e) {
  写日志("Developer callback onAdClick :" + e.placement_id);
}

void AdScript::onReward(AdSender, const AdCallbackEvent&) {
  写日志(std::to_string(广告类型));
  _已发奖励 = true;
  事件& 中心 = 事件::单例();
  try {
    switch (广告类型) {
      case 0: 中心.触发事件(事件目录::高级刷新, 1); break;
      case 1: 中心.触发事件(事件目录::通用点加十); break;
      case 2: 中心.触发事件(事件目录::坐骑解锁); break;
      case 3: 中心.触发事件(事件目录::领取灵石); break;
      case 4: 中心.触发事件(事件目录::领取丹药); break;
      case 5: 中心.触发事件(事件目录::满血复活); break;
      case 6: 中心.触发事件(事件目录::延寿复活); break;
      default: break;  // not a code of ours: nothing to raise, but still save and reload
    }
    // At once, so that the bonus the listener has just applied is kept.
    存档::单例().存储数据存档();
  } catch (...) {
    // A bonus that failed half-way is not saved, and a failed write stays an error; either way
    // the next advert is still asked for, or every advert button would stay dead until the game
    // restarts.
    LoadRewardAD();
    throw;
  }
  LoadRewardAD();
}

void AdScript::onAdVideoClosedEvent(AdSender, const AdCallbackEvent& e) {
  写日志("Developer onAdVideoClosedEvent------->" + ad_json_object(e.info));
  bool 未发奖励 = _播放中 && !_已发奖励;
  _播放中 = false;
  // A reward has already asked for the next advert; a close without one asks here.
  if (未发奖励) LoadRewardAD();
}

void AdScript::请求重试() {
  if (_重试次数 >= kLoadRetries) {
    写日志(base::format("LoadReward: gave up after {0} retries", kLoadRetries));
    return;
  }
  double 秒 = kFirstRetrySeconds * static_cast<double>(1 << _重试次数);
  ++_重试次数;
  写日志(base::format("LoadReward: retry {0} of {1} in {2} s", _重试次数, kLoadRetries, 秒));
  if (_重试例程) stop_routine(_重试例程);
  _重试例程 = start_routine(重试(秒));
}

engine::Routine AdScript::重试(double 秒) {
  co_await engine::wait_seconds(秒);
  _重试例程 = {};
  LoadRewardAD();
}
