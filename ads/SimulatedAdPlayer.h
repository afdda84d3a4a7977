// The simulated SDK's presence in the scene: a component on an object of its own, kept across
// scene loads, that hands the frame's game time to the SDK every frame (which moves its clock and
// its countdown). It holds the SDK weakly and takes itself away once the SDK is gone.
//
//   // made by SimulatedRewardedVideoSdk::initialise; nothing to call by hand
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Component.h"

class SimulatedRewardedVideoSdk;

class SimulatedAdPlayer final : public engine::Component {
 public:
  static constexpr std::string_view kObjectName = "模拟广告";

  explicit SimulatedAdPlayer(std::weak_ptr<SimulatedRewardedVideoSdk> sdk) : m_sdk(std::move(sdk)) {}

 protected:
  void update() override;

 private:
  std::weak_ptr<SimulatedRewardedVideoSdk> m_sdk;
};
