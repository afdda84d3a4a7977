// The simulated SDK's presence in the scene: a component on an object of its own ("模拟广告SDK",
// kept across scene loads) that hands the frame's game time to the SDK every frame, which moves
// its clock and its countdown, and shows the advert on screen while one plays: the panel
// 模拟广告面板 on the UI's top layer, kept above everything else there. It holds the SDK weakly
// and takes itself away once the SDK is gone.
//
// The panel comes up in the frame the advert is asked for (it takes every press from then on),
// so its pictures are made ahead: the player asks once, when it starts, for the panel's
// template to be kept ready (AssetStore::keep_ready), and holds that for as long as it lives.
// Where frames are drawn as they come, the panel's content shows a few frames after its
// backdrop, once its texts and copies are made (engine/ui/Preparing.h).
//
//   // made by SimulatedRewardedVideoSdk::initialise; nothing to call by hand
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class SimulatedRewardedVideoSdk;
class 模拟广告面板;

class SimulatedAdPlayer final : public engine::Component {
 public:
  static constexpr std::string_view kObjectName = "模拟广告SDK";

  explicit SimulatedAdPlayer(std::weak_ptr<SimulatedRewardedVideoSdk> sdk) : m_sdk(std::move(sdk)) {}

  // The advert's panel while one is on screen, else null.
  模拟广告面板* overlay() const;

 protected:
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  void open_overlay();
  void close_overlay();

  std::weak_ptr<SimulatedRewardedVideoSdk> m_sdk;
  engine::ObjectRef m_overlay;
  std::shared_ptr<void> m_ready;
};
