// The home board's frame: start-up, the counters at the top, explore and flee. The board, the
// fights, the gains and the fortune bar live beside it in 主页_*.cpp.
#include "screens/主页.h"

#include "base/Error.h"
#include "base/Format.h"
#include "data/资源.h"
#include "engine/core/Require.h"
#include "engine/ui/Placement.h"
#include "framework/UI.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "framework/存档横幅.h"
#include "framework/方法.h"
#include "framework/声音名.h"
#include "framework/音效.h"
#include "framework/键盘操作.h"
#include "rules/必有.h"

主页::主页()
    : 鸿运奖励类型概率{0.4f, 0.3f, 0.3f},
      鸿运奖励等级{0.1f, 0.2f, 0.5f, 0.15f, 0.035f, 0.01f, 0.003f, 0.0015f, 0.0004f, 0.0001f},
      鸿运奖励等级对应数量{1, 3, 10, 30, 100, 300, 1000, 3000, 10000, 30000} {}

void 主页::start() {
  set_wants_update(false);
  wj = 资源::单例().玩家;
  if (!wj) throw base::DataError("主页 opened without a current player");
  // The map's name is at the top: a save-failure banner lies low while the board is open.
  存档横幅::单例().让出顶部(true);
  _让出顶部 = true;
  常备牌图();
  事件& 中心 = 事件::单例();
  中心.添加监听事件(事件目录::更新灵石, 监听器(this, &主页::更新灵石));
  中心.添加监听事件(事件目录::更新寿命, 监听器(this, &主页::更新寿命));
  中心.添加监听事件(事件目录::更新地图, 监听器(this, &主页::更新地图));
  中心.添加监听事件(事件目录::更新鸿运, 监听器(this, &主页::更新鸿运));
  中心.添加监听事件(事件目录::灵石飞行, 监听器(this, &主页::灵石飞行));
  中心.添加监听事件(事件目录::灵石奖励, 监听器(this, &主页::灵石奖励));
  中心.添加监听事件(事件目录::判断灵气升级, 监听器(wj->单位, &单位::判断是否可升级));
  中心.添加监听事件(事件目录::更新修为, 监听器(this, &主页::境界突破));
  中心.添加监听事件(事件目录::按下, 监听器(this, &主页::按键));
  中心.添加监听事件(事件目录::更新修为, 监听器(this, &主页::判断飞升));
  更新灵石();
  更新寿命();
  更新地图();
  更新鸿运();
  engine::SceneObject& 区域 = 需要对象("翻牌区域");
  for (int32_t k = 0; k < 格数 && k < static_cast<int32_t>(区域.child_count()); ++k)
    if (engine::SceneObject* 格 = 区域.child(static_cast<size_t>(k))) 交互单位容器[k] = 格->ref();
  // The main board even when the save was made inside a secret realm.
  更新场景交互单位(0);
  更新探索按钮();
  音效::配乐(声音名::主页);
  恢复结局();
}

void 主页::按键(键码 键) {
  if (键 != 键码::Space && 键 != 键码::Return) return;
  if (键 == 键码::Return && 键盘操作::有焦点()) return;
  if (engine::Engine::current().pointer().focus()) return;  // typing in a field
  for (const char* 名称 : {"探索", "逃跑"}) {
    engine::Button* 按钮 = 获取组件<engine::Button>(名称);
    if (按钮 && 按钮->object().active_in_hierarchy() && 键盘操作::点按(*按钮)) return;
  }
}

void 主页::境界突破() {
  // Over the board, the realm reached; a climb through several shows the last.
  方法::单例().提示(获取对象("翻牌区域").g, "突破至" + 必有(wj->单位, "玩家.单位").修为->名称.str(), {0, 0});
  // Several realms in one tap sound as one breakthrough.
  if (world().frame() == _突破之帧) return;
  _突破之帧 = world().frame();
  音效::提示(声音名::突破);
}

void 主页::on_destroy() {
  if (_让出顶部) 存档横幅::单例().让出顶部(false);
  _让出顶部 = false;
  // A label that flies over a layer has left the panel's tree, and its routine ends with the
  // panel: without this it would stay on screen over whatever comes next.
  for (engine::ObjectRef 标签 : _飞行标签) world().destroy(标签);
  _飞行标签.clear();
  _常备图.clear();
}

void 主页::更新灵石() { 文本("灵石文本").set_text(base::format("灵石：{0}", wj->灵石())); }

void 主页::更新寿命() {
  const 单位& 我 = 必有(wj->单位, "玩家.单位");
  文本("寿命文本").set_text(
      base::format("{0}年{1}月/{2}年{3}月", 我.当前寿命 / 12, 我.当前寿命 % 12, 我.寿命上限 / 12, 我.寿命上限 % 12));
}

void 主页::更新地图() {
  // Inside a secret realm the board is the realm's, and the heading says so.
  const std::string 名称 = 必有(wj->地图, "玩家.地图").名称.str();
  文本("地图名称").set_text(_秘境中 ? 名称 + "·秘境中" : 名称);
}

void 主页::更新探索按钮() {
  需要对象("探索").set_active(wj->可探索);
  需要对象("逃跑").set_active(!wj->可探索);
  事件::单例().触发事件(事件目录::地图按钮, wj->可探索);
}

void 主页::点击(const std::string& 名称) {
  if (名称 == "探索") {
    探索();
  } else if (名称 == "逃跑") {
    逃跑();
  }
}

void 主页::探索() {
  必有(wj->单位, "玩家.单位").寿命增加(1);
  wj->刷新场景交互单位();
  更新场景交互单位(0);
  判断寿终();
}

void 主页::逃跑() {
  const bool 成功 = 方法::单例().命中(wj->坐骑().Item3, 0.0f, 1.0f);
  必有(wj->单位, "玩家.单位").寿命增加(1);
  if (成功) {
    start_routine(创建逃跑结果提示("逃跑成功", "ffffff"));
    wj->刷新场景交互单位();
    更新场景交互单位(0);
    更新探索按钮();
    判断寿终();
    return;
  }
  start_routine(创建逃跑结果提示("逃跑失败", "ffb3b3"));
  for (const auto& 牌 : wj->场景交互单位数组) {
    if (!牌) continue;
    被攻击(牌);
    break;
  }
  判断寿终();
}

engine::Routine 主页::创建逃跑结果提示(std::string 文本, std::string 颜色) {
  // Tries in quick succession would pile their words into one unreadable stack.
  if (对象(_逃跑结果)) world().destroy(_逃跑结果);
  engine::ObjectRef 标签 = 方法::单例().加载<engine::SceneObject>("UI/主页/逃跑结果");
  engine::SceneObject* o = 对象(标签);
  if (!o) throw base::DataError("UI/主页/逃跑结果 is missing");
  _逃跑结果 = 标签;
  engine::place_under(*o, 获取对象("逃跑").g, {0, 0});
  engine::set_parent_keep_place(*o, 获取对象("中间区域").g);
  engine::require_component<engine::Text>(*o).set_text("<color=#" + 颜色 + ">" + 文本 + "</color>");
  for (int i = 0; i < 300; ++i) {
    if (!(o = 对象(标签))) co_return;
    o->rect().anchored_position.y += 2;
    co_await engine::wait_seconds(0.01);
  }
  world().destroy(标签);
}

engine::SceneObject* 主页::对象(engine::ObjectRef r) const { return world().get(r); }

engine::ObjectRef 主页::创建标签(std::string_view 模板, engine::ObjectRef 父级, engine::Vec2 位置,
                                 std::string_view 文字) {
  engine::ObjectRef 标签 = 方法::单例().加载<engine::SceneObject>(模板);
  engine::SceneObject* o = 对象(标签);
  if (!o) throw base::DataError(base::format("{0} is missing", 模板));
  engine::place_under(*o, 父级, 位置);
  engine::require_component<engine::Text>(*o).set_text(文字);
  return 标签;
}
