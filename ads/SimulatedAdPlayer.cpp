#include "ads/SimulatedAdPlayer.h"

#include "ads/SimulatedRewardedVideoSdk.h"
#include "engine/core/World.h"

void SimulatedAdPlayer::update() {
  std::shared_ptr<SimulatedRewardedVideoSdk> sdk = m_sdk.lock();
  if (!sdk) {
    world().destroy(object_ref());
    return;
  }
  sdk->tick(world().time());
}
