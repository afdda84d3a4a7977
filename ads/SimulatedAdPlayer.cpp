#include "ads/SimulatedAdPlayer.h"

#include "ads/SimulatedRewardedVideoSdk.h"
#include "ads/模拟广告面板.h"
#include "base/Error.h"
#include "base/Format.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Preparing.h"
#include "framework/UI.h"

namespace {

constexpr int 弹层 = 4;

}  // namespace

模拟广告面板* SimulatedAdPlayer::overlay() const {
  engine::SceneObject* o = world().get(m_overlay);
  return o ? o->get_component<模拟广告面板>() : nullptr;
}

void SimulatedAdPlayer::start() { m_ready = engine::Engine::current().assets().keep_ready(模拟广告面板::资产); }

void SimulatedAdPlayer::update() {
  std::shared_ptr<SimulatedRewardedVideoSdk> sdk = m_sdk.lock();
  if (!sdk) {
    close_overlay();
    world().destroy(object_ref());
    return;
  }
  sdk->tick(world().time());
  std::optional<SimulatedAdShowing> showing = sdk->showing();
  if (!showing) return close_overlay();
  if (!world().get(m_overlay)) open_overlay();
  engine::SceneObject* o = world().get(m_overlay);
  if (!o) return;
  // Whatever else arrives on the top layer meanwhile stays below the advert.
  if (engine::SceneObject* 层 = o->parent_object()) {
    int 最后 = static_cast<int>(层->child_count()) - 1;
    if (o->sibling_index() != 最后) o->set_sibling_index(最后);
  }
  if (auto* 面 = o->get_component<模拟广告面板>()) 面->显示剩余(showing->seconds_left, sdk->timing().countdown);
}

void SimulatedAdPlayer::on_destroy() {
  close_overlay();
  m_ready = nullptr;
}

void SimulatedAdPlayer::open_overlay() {
  engine::Engine& e = engine::Engine::current();
  engine::ObjectRef 层 = UI::单例().层级[弹层];
  engine::ObjectRef o = e.assets().instantiate(world(), 模拟广告面板::资产, 层);
  if (!world().get(o))
    throw base::DataError(base::format("the simulated advert's template \"{0}\" is missing", 模拟广告面板::资产));
  m_overlay = o;
  engine::SceneObject* 广告 = world().get(o);
  广告->add_component<模拟广告面板>(m_sdk);
  // The backdrop takes every press from this frame on; where frames are drawn as they come, what
  // lies on it shows once the renderer has made its texts and copies over the next few frames,
  // so the frame the advert comes up in costs no more than the ones after it.
  if (e.assets().preparer())
    for (std::string_view 名称 : {"广告画面", "关闭"})
      if (engine::SceneObject* 上面 = 广告->find_child(名称)) 上面->add_component<engine::Preparing>();
}

void SimulatedAdPlayer::close_overlay() {
  if (world().get(m_overlay)) world().destroy(m_overlay);
  m_overlay = {};
}
