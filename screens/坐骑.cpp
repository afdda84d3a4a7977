#include "screens/坐骑.h"

#include "ads/AdScript.h"
#include "base/Error.h"
#include "base/Format.h"
#include "base/Numeric.h"
#include "data/资源.h"
#include "engine/ui/Button.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/Placement.h"
#include "engine/ui/Text.h"
#include "framework/UI.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "framework/方法.h"

namespace {

// The advert's reward code for a mount.
constexpr int32_t 坐骑广告 = 2;
constexpr int32_t 广告价格 = -1;

engine::SceneObject& 子对象(engine::SceneObject& 行, std::string_view 路径) {
  engine::SceneObject* o = engine::find_path(行, 路径);
  if (!o) throw base::DataError(base::format("{0} has no \"{1}\"", 坐骑::行路径, 路径));
  return *o;
}

template <class T>
T& 子组件(engine::SceneObject& 行, std::string_view 路径) {
  T* c = 子对象(行, 路径).get_component<T>();
  if (!c) throw base::DataError(base::format("{0}: \"{1}\" lacks its widget", 坐骑::行路径, 路径));
  return *c;
}

}  // namespace

std::string 坐骑::介绍(const 坐骑信息& 信息) {
  const int32_t 价格 = 信息.Item2;
  const std::string 价格文本 = 价格 == 广告价格 ? std::string("广告") : base::format("{0}灵石", 价格);
  return base::format("{0}\u3000逃跑成功率{1}%\n\n价格：{2}", 信息.Item1.str(),
                      base::round_half_away_to_int32(信息.Item3 * 100.0f), 价格文本);
}

void 坐骑::start() {
  set_wants_update(false);
  wj = 资源::单例().玩家;
  if (!wj) throw base::DataError("坐骑 opened without a current player");
  事件::单例().添加监听事件(事件目录::坐骑解锁, 监听器(this, &坐骑::解锁新的坐骑));
  更新坐骑列表();
}

void 坐骑::on_destroy() { 退订(); }

void 坐骑::退订() { 事件::单例().移除监听事件(事件目录::坐骑解锁, 监听器(this, &坐骑::解锁新的坐骑)); }

void 坐骑::点击(const std::string& 名称) { UI::单例().关闭(object().name()); }

void 坐骑::更新坐骑列表() {
  engine::ObjectRef 列表 = 获取对象("坐骑列表").g;
  方法::单例().清理(列表, 0);
  // A life from a foreign save may have no mount table at all: it lists nothing.
  if (!wj->坐骑字典) return;
  const int32_t 解锁数量 = wj->解锁坐骑数量;
  for (const auto& [k, 信息] : *wj->坐骑字典) {
    engine::SceneObject* 行 = world().get(方法::单例().加载<engine::SceneObject>(行路径));
    if (!行) throw base::DataError(base::format("{0} is missing", 行路径));
    engine::place_under(*行, 列表);
    子组件<engine::Text>(*行, "介绍").set_text(介绍(信息));

    const bool 已解锁 = k < 解锁数量;
    // A price below -1 is neither stones nor an advert: such a mount cannot be unlocked.
    const bool 可解锁 = 信息.Item2 >= 广告价格;
    子对象(*行, "按钮").set_active(解锁数量 >= k);
    engine::SceneObject& 装备 = 子对象(*行, "按钮/装备");
    装备.set_active(k != wj->当前坐骑 && (已解锁 || 可解锁));
    // The ridden one says so where its button would be, as the backpack's equipped piece does.
    if (engine::SceneObject* 骑乘中 = engine::find_path(*行, "按钮/骑乘中")) 骑乘中->set_active(k == wj->当前坐骑);
    子组件<engine::Text>(*行, "按钮/装备/装备文本")
        .set_text(已解锁 ? "装备" : (信息.Item2 == 广告价格 ? "广告获得" : "购买"));

    auto* 按钮 = 装备.get_component<engine::Button>();
    if (!按钮) throw base::DataError(base::format("{0}: \"按钮/装备\" is not a button", 行路径));
    engine::Ref<坐骑> 自己(this);
    按钮->on_click().add([自己, k = k, 钮 = 装备.ref()] {
      if (坐骑* 面 = 自己.get()) 面->行动(k, 钮);
    });
  }
}

void 坐骑::行动(int32_t k, engine::ObjectRef 按钮) {
  if (!wj->坐骑字典 || !wj->坐骑字典->contains(k)) return;
  if (k == wj->当前坐骑) return;
  if (k < wj->解锁坐骑数量) {
    wj->当前坐骑 = k;
    事件::单例().触发事件(事件目录::更新坐骑);
    更新坐骑列表();
    return;
  }
  if (k != wj->解锁坐骑数量) return;
  const int32_t 价格 = wj->坐骑字典->at(k).Item2;
  if (价格 == 广告价格) {
    // The unlock comes with the advert's reward, if it pays out at all.
    if (!AdScript::单例().播放广告(坐骑广告)) 方法::单例().提示(按钮, std::string(AdScript::未就绪提示));
    return;
  }
  if (价格 < 广告价格) return;
  if (wj->灵石() < 价格) {
    方法::单例().提示(按钮, "灵石不足");
    return;
  }
  wj->灵石(wj->灵石() - 价格);
  事件::单例().触发事件(事件目录::更新灵石);
  解锁新的坐骑();
}

void 坐骑::解锁新的坐骑() {
  // A count read back at its top from a damaged save has no next mount to unlock.
  if (wj->解锁坐骑数量 < base::kInt32Max) wj->解锁坐骑数量 += 1;
  更新坐骑列表();
  退订();
}
