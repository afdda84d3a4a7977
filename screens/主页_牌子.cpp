// The board: fifteen slots, one card object per unresolved card, and what a tap on a card does.
// Card objects come from two templates (one for gatherable cards, one for monsters) whose frame
// picture is chosen here by the card's kind, so a player tells herbs, ore, qi, techniques,
// realms, merchants and the three kinds of foe apart at a glance.
#include <array>

#include "base/Error.h"
#include "base/Format.h"
#include "base/Numeric.h"
#include "data/存档.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Require.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Placement.h"
#include "framework/UI.h"
#include "framework/方法.h"
#include "framework/声音名.h"
#include "framework/音效.h"
#include "rules/必有.h"
#include "screens/主页.h"
#include "screens/商人.h"

namespace {

constexpr std::array<std::string_view, 9> 牌框{
    "art/牌子/药草", "art/牌子/矿石", "art/牌子/灵气", "art/牌子/功法", "art/牌子/秘境",
    "art/牌子/商人", "art/牌子/中立", "art/牌子/敌人", "art/牌子/领主",
};

std::string_view 牌框图(int32_t 类型) {
  if (类型 < 0 || 类型 >= static_cast<int32_t>(牌框.size())) return 牌框[0];
  return 牌框[static_cast<size_t>(类型)];
}

// The veil and padlock over a card that cannot be tapped yet follow the button's state.
void 显示锁定(engine::SceneObject& 牌, bool 可交互) {
  if (engine::SceneObject* 锁 = 牌.find_child("锁定")) 锁->set_active(!可交互);
}

}  // namespace

void 主页::常备牌图() {
  engine::AssetStore& 资产 = engine::Engine::current().assets();
  _常备图.clear();
  for (std::string_view 图 : 牌框) _常备图.push_back(资产.keep_ready(图));
  for (std::string_view 图 : {"art/牌子/锁定", "art/牌子/已完成"}) _常备图.push_back(资产.keep_ready(图));
}

void 主页::更新场景交互单位(int32_t v) {
  方法::单例().清理(获取对象("翻牌区域").g, 1);
  交互按钮字典 = {};
  // Objects still on their way belong to the board drawn before this one.
  ++_绘制次数;
  const auto& 数组 = v != 0 ? wj->破解秘境交互数组 : wj->场景交互单位数组;
  if (_秘境中 != (v != 0)) {
    _秘境中 = v != 0;
    更新地图();
  }
  for (int32_t i = 0; i < 格数; ++i) {
    if (数组.is_null() || i >= 数组.length()) break;
    const std::shared_ptr<场景交互单位>& 牌 = 数组[i];
    if (牌 && !牌->已交互) 创建交互对象(牌, i, v);
  }
  更新探索按钮();
}

void 主页::创建交互对象(std::shared_ptr<场景交互单位> d, int32_t n, int32_t v) {
  const std::string 模板 = std::string("UI/主页/牌子/") + (牌类::持有单位(d->类型) ? "敌人牌子" : "普通牌子");
  engine::Ref<主页> 自己(this);
  const uint32_t 绘制 = _绘制次数;
  方法::单例().加载<engine::SceneObject>(模板, [自己, d, n, v, 绘制](engine::ObjectRef o) {
    if (主页* 页 = 自己.get()) {
      页->交互对象到达(o, d, n, v, 绘制);
    } else if (engine::World::current().alive(o)) {
      // The panel closed while the card was on its way.
      engine::World::current().destroy(o);
    }
  });
}

void 主页::交互对象到达(engine::ObjectRef o, std::shared_ptr<场景交互单位> d, int32_t n, int32_t v, uint32_t 绘制) {
  engine::SceneObject* 牌 = 对象(o);
  if (!牌) throw base::DataError("a card template of UI/主页/牌子 is missing");
  auto 格 = 交互单位容器.find(n);
  if (绘制 != _绘制次数 || 格 == 交互单位容器.end() || !对象(格->second)) {
    world().destroy(o);
    return;
  }
  engine::place_under(*牌, 格->second, {0, 0});
  if (auto* 框 = 牌->get_component<engine::Image>()) 框->set_sprite_path(牌框图(d->类型));
  engine::require_component<engine::Text>(engine::require_child(*牌, "文本")).set_text(d->名称());
  auto* 按钮 = &engine::require_component<engine::Button>(*牌);
  按钮->set_interactable(d->可交互);
  显示锁定(*牌, d->可交互);
  交互按钮字典[n] = 按钮;
  engine::Ref<主页> 自己(this);
  按钮->on_click().add([自己, d, n, v, o] {
    if (主页* 页 = 自己.get()) 页->翻牌(d, n, v, o);
  });
}

void 主页::翻牌(const std::shared_ptr<场景交互单位>& d, int32_t n, int32_t v, engine::ObjectRef o) {
  单位& 我 = 必有(wj->单位, "玩家.单位");
  音效::提示(声音名::翻牌);
  // Cards of a secret realm cost no time; everything on the main board costs a month.
  auto 过一月 = [&] {
    if (v == 0) 我.寿命增加(1);
  };
  auto 采集 = [&] {
    标记已交互(*d, o, n);
    d->已交互 = true;
    // The whole yield goes into the bag: a crit multiplies what is gathered.
    wj->道具出入背包(0, 必有(d->道具, "场景交互单位.道具").索引, d->数量);
    音效::提示(声音名::采集);
    if (d->暴击) 创建暴击道具(d->暴击倍数, n);
    创建飞行道具(d, n, "财富");
  };
  switch (d->类型) {
    case 牌类::药草:
      过一月();
      d->计算药草产量();
      采集();
      break;
    case 牌类::矿石:
      过一月();
      d->计算矿石产量();
      采集();
      break;
    case 牌类::灵气:
      过一月();
      d->计算灵气数量();
      标记已交互(*d, o, n);
      d->已交互 = true;
      我.天地灵气(base::wrap_add(我.天地灵气(), d->数量));
      音效::提示(声音名::采集);
      创建飞行道具(d, n, "灵气");
      break;
    case 牌类::功法:
      过一月();
      d->计算功法数量();
      标记已交互(*d, o, n);
      wj->道具出入背包(0, 必有(d->道具, "场景交互单位.道具").索引, d->数量);
      d->已交互 = true;
      音效::提示(声音名::采集);
      创建飞行道具(d, n, "财富");
      break;
    case 牌类::秘境:
      过一月();
      d->计算破解几率();
      if (d->阵法破解) {
        wj->在秘境 = true;
        更新场景交互单位(1);
      } else {
        start_routine(破解失败携程(o, d->破解概率));
      }
      break;
    case 牌类::商人:
      UI::单例().打开<商人>("UI/商人/商人", 1, [d](商人* 面) {
        if (面) 面->初始化(d);
      });
      break;
    case 牌类::中立单位:
    case 牌类::敌对单位:
    case 牌类::领主:
      // A fight costs a month on any board.
      我.寿命增加(1);
      start_routine(战斗(d, o, n));
      break;
    default:
      break;
  }
  存档::单例().存储数据存档();
}

void 主页::标记已交互(const 场景交互单位& d, engine::ObjectRef o, int32_t n) {
  if (engine::SceneObject* 牌 = 对象(o)) 牌->set_active(false);
  auto 格 = 交互单位容器.find(n);
  if (格 == 交互单位容器.end() || !对象(格->second)) return;
  // The slot keeps a faded frame with a seal until the next redraw, which shows resolved cards
  // no more.
  engine::ObjectRef 印 = 方法::单例().加载<engine::SceneObject>("UI/主页/牌子/已完成");
  engine::SceneObject* 记号 = 对象(印);
  if (!记号) return;
  engine::place_under(*记号, 格->second, {0, 0});
  if (auto* 框 = 记号->get_component<engine::Image>()) 框->set_sprite_path(牌框图(d.类型));
}
