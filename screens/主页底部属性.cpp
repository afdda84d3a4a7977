#include "screens/主页底部属性.h"

#include <algorithm>

#include "base/Error.h"
#include "base/Format.h"
#include "base/Numeric.h"
#include "data/玩家.h"
#include "data/资源.h"
#include "engine/assets/Asset.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Placement.h"
#include "engine/ui/Text.h"
#include "framework/UI.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "framework/头像.h"
#include "framework/飞行落点.h"
#include "framework/方法.h"
#include "screens/地图面板.h"
#include "screens/坐骑.h"
#include "screens/弹框.h"
#include "screens/设置.h"
#include "screens/财富.h"

namespace {

// Moves from `from` toward `to` by at most `step`, never past it.
engine::Vec2 靠近(engine::Vec2 from, engine::Vec2 to, float step) {
  engine::Vec2 d = to - from;
  float length = d.length();
  if (length <= step || length == 0) return to;
  return from + d * (step / length);
}

}  // namespace

玩家& 主页底部属性::当前() const {
  std::shared_ptr<玩家> p = wj.lock();
  if (!p) throw base::DataError("主页底部属性: the life it shows is gone");
  return *p;
}

void 主页底部属性::start() {
  set_wants_update(false);
  // The panel's own object was indexed under its template name, before it was given its path.
  if (auto* 底图 = object().get_component<engine::Image>()) 底图->set_native_size();
  wj = 资源::单例().玩家;
  事件& 中心 = 事件::单例();
  中心.添加监听事件(事件目录::更新头像, 监听器(this, &主页底部属性::更新头像));
  中心.添加监听事件(事件目录::更新坐骑, 监听器(this, &主页底部属性::更新坐骑));
  中心.添加监听事件(事件目录::更新战力, 监听器(this, &主页底部属性::更新战力));
  中心.添加监听事件(事件目录::更新灵气, 监听器(this, &主页底部属性::更新灵气));
  中心.添加监听事件(事件目录::更新修为, 监听器(this, &主页底部属性::更新修为));
  中心.添加监听事件(事件目录::地图按钮, 监听器(this, &主页底部属性::地图按钮));
  中心.添加监听事件(事件目录::道具飞行, 监听器(this, &主页底部属性::道具飞行));
  更新头像();
  更新坐骑();
  更新战力();
  更新灵气();
  更新修为();
}

void 主页底部属性::on_destroy() {
  // The flights' routines end with this component; their labels sit on the layer, outside the
  // bar, and would otherwise stay on screen over whatever comes next.
  engine::World& 世界 = world();
  for (engine::ObjectRef o : 飞行中) 世界.destroy(o);
  飞行中.clear();
}

void 主页底部属性::更新头像() {
  const 单位& 角色 = *当前().单位;
  int32_t 性别 = 角色.属性->at("性别");
  显示头像({&需要组件<engine::Image>("0"), &需要组件<engine::Image>("1"), &需要组件<engine::Image>("2"),
            &需要组件<engine::Image>("3")},
           性别, 角色.头像, 头像尺寸::原图);
}

void 主页底部属性::更新坐骑() { 需要组件<engine::Text>("坐骑名称").set_text(当前().坐骑().Item1.str()); }

void 主页底部属性::更新战力() {
  const 单位& 角色 = *当前().单位;
  int64_t 当前战斗力 = 角色.当前战斗力();
  int64_t 满状态 = 角色.满状态战斗力();
  需要组件<engine::Text>("战斗力文本").set_text(base::format("战斗力{0}/{1}", 当前战斗力, 满状态));
  需要组件<engine::Image>("战斗力").set_fill_amount(base::f32(当前战斗力) / base::f32(满状态));
}

void 主页底部属性::更新灵气() {
  const 单位& 角色 = *当前().单位;
  int64_t 灵气 = 角色.天地灵气();
  std::string 所需;
  float 填充 = 1.0f;
  if (角色.修为->索引 == 90) {
    所需 = "无限";
  } else {
    int64_t 需要 = 角色.升级所需灵气();
    所需 = std::to_string(需要);
    填充 = base::f32(灵气) / base::f32(需要);
  }
  需要组件<engine::Text>("灵气文本").set_text(base::format("天地灵气{0}/{1}", 灵气, 所需));
  需要组件<engine::Image>("灵气").set_fill_amount(填充);
}

void 主页底部属性::更新修为() { 需要组件<engine::Text>("境界文本").set_text(当前().单位->修为->名称.str()); }

void 主页底部属性::地图按钮(bool b) { 需要组件<engine::Button>("地图").set_interactable(b); }

void 主页底部属性::点击(const std::string& 名称) {
  if (名称 == "设置") {
    UI::单例().打开<设置>(设置::路径, 2);
  } else if (名称 == "角色") {
    // The sheet goes into the dialog on layer 1, and only ever replaces a sheet: a dialog that
    // waits for its choice (a defeat, old age, ascension) stays, or the life would go on past it.
    UI::单例().打开<弹框>(弹框::路径, 1, [谁 = wj](弹框* 框) {
      std::shared_ptr<玩家> 此生 = 谁.lock();
      if (框 && 此生 && !框->等待选择()) 框->初始化弹框("角色", 角色信息(*此生->单位), "角色");
    });
  } else if (名称 == "财富") {
    UI::单例().打开<财富>(财富::路径, 1);
  } else if (名称 == "地图") {
    UI::单例().打开<地图面板>(地图面板::路径, 1);
  } else if (名称 == "坐骑") {
    UI::单例().打开<坐骑>(坐骑::路径, 1);
  }
}

void 主页底部属性::道具飞行(engine::ObjectRef o, std::string str) {
  std::erase_if(飞行中, [this](engine::ObjectRef r) { return !world().alive(r); });
  飞行中.push_back(o);
  start_routine(飞行轨迹携程(o, std::move(str)));
}

size_t 主页底部属性::飞行中数量() const {
  return static_cast<size_t>(std::count_if(飞行中.begin(), 飞行中.end(), [this](engine::ObjectRef r) {
    engine::SceneObject* o = world().get(r);
    return o && !o->destroy_pending();
  }));
}

engine::Routine 主页底部属性::飞行轨迹携程(engine::ObjectRef o, std::string str) {
  engine::World& 世界 = world();
  engine::SceneObject* 标签 = 世界.get(o);
  if (!标签) co_return;
  engine::set_parent_keep_place(*标签, 获取对象(str).g);
  const engine::Vec2 p1 = 标签->rect().anchored_position;
  engine::set_parent_keep_place(*标签, UI::单例().层级[2]);
  const engine::Vec2 p2 = 标签->rect().anchored_position;
  engine::Vec2 目的地 = p2 - p1;
  // A label for a bar ("灵气", "战斗力") comes to rest beside the bar's value, fading, so the new
  // value shows uncovered; things for the bag drop into its button, which shows no value.
  engine::SceneObject* 数值 = str == "灵气" || str == "战斗力" ? 获取对象(str + "文本").对象() : nullptr;
  const bool 到数值 = 数值 != nullptr;
  if (数值) 目的地 = 飞行落点(*标签, 目的地, *数值);
  const float 速度 = (目的地 - 标签->rect().anchored_position).length() / 100.0f;
  auto* 字 = 标签->get_component<engine::Text>();
  const engine::Color 本色 = 字 ? 字->color() : engine::Color{};
  for (int i = 0; i < 100; ++i) {
    标签->rect().anchored_position = 靠近(标签->rect().anchored_position, 目的地, 速度);
    if (到数值 && (字 = 标签->get_component<engine::Text>()))
      字->set_color({本色.r, 本色.g, 本色.b, 本色.a * 飞行透明度(i, 100, 飞行渐隐步数)});
    co_await engine::wait_seconds(0.01);
    // Something else may have taken the label meanwhile; the flight then just ends.
    标签 = 世界.get(o);
    if (!标签 || 标签->destroy_pending()) co_return;
  }
  世界.destroy(o);
  更新战力();
  更新灵气();
  更新修为();
}
