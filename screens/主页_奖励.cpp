// Gains and their labels. What a tap or a beaten monster gives is credited at once; the labels
// are only the picture of it. A label for the home board's own counters flies towards
// "灵石文本" or "寿命文本", comes to rest beside it fading out, and redraws both when it is gone; labels for qi and items are handed to the status
// bar through "道具飞行". Labels that stay on the board (crits, failed cracks) end with the
// board: their routines stop quietly once a redraw has taken them.
#include "base/Error.h"
#include "base/Format.h"
#include "base/Numeric.h"
#include "engine/core/Require.h"
#include "engine/ui/Placement.h"
#include "framework/UI.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "framework/声音名.h"
#include "framework/飞行落点.h"
#include "framework/音效.h"
#include "screens/主页.h"

namespace {

constexpr std::string_view 收获 = "UI/主页/牌子/收获";

engine::Vec2 靠近(engine::Vec2 当前, engine::Vec2 终点, float 最多) {
  const engine::Vec2 差 = 终点 - 当前;
  const float 距离 = 差.length();
  if (距离 <= 最多 || 距离 == 0.0f) return 终点;
  return 当前 + 差 * (最多 / 距离);
}

}  // namespace

void 主页::生成灵石奖励(int32_t n, int64_t n1) {
  engine::ObjectRef 标签 = 创建标签(收获, 交互单位容器.at(n), {0, 0}, base::format("灵石×{0}", n1));
  start_routine(飞行轨迹携程(标签, 0, 1));
}

void 主页::生成灵气奖励(int32_t n, int64_t n1) {
  engine::ObjectRef 标签 = 创建标签(收获, 交互单位容器.at(n), {0, 0}, base::format("天地灵气×{0}", n1));
  事件::单例().触发事件(事件目录::道具飞行, 标签, std::string("灵气"));
}

void 主页::灵石奖励(控件节点 tt, int32_t v) {
  // The raiser only names where the stones come from: crediting them is done here.
  wj->灵石(base::wrap_add(wj->灵石(), v));
  engine::ObjectRef 标签 = 创建标签(收获, tt.对象, {0, 0}, base::format("灵石×{0}", v));
  start_routine(飞行轨迹携程(标签, 0, 2));
}

void 主页::灵石飞行(engine::ObjectRef o, int32_t v) { start_routine(飞行轨迹携程(o, v, 1)); }

engine::Routine 主页::飞行轨迹携程(engine::ObjectRef o, int32_t v, int32_t v1) {
  engine::SceneObject* 标签 = 对象(o);
  if (!标签) co_return;
  if (v1 < 0 || v1 >= UI::层数) throw base::DataError(base::format("a flight over UI layer {0}", v1));
  const auto& 目标 = 获取对象(v != 0 ? "寿命文本" : "灵石文本");
  engine::set_parent_keep_place(*标签, 目标.g);
  const engine::Vec2 p1 = 标签->rect().anchored_position;
  engine::set_parent_keep_place(*标签, UI::单例().层级[static_cast<size_t>(v1)]);
  const engine::Vec2 p2 = 标签->rect().anchored_position;
  _飞行标签.push_back(o);
  // The label comes to rest beside the counter, fading, so the new value shows uncovered.
  const engine::Vec2 终点 = 目标.对象() ? 飞行落点(*标签, p2 - p1, *目标.对象()) : p2 - p1;
  const float 速度 = (终点 - 标签->rect().anchored_position).length() / 100.0f;
  auto* 字 = 标签->get_component<engine::Text>();
  const engine::Color 本色 = 字 ? 字->color() : engine::Color{};
  for (int i = 0; i < 100; ++i) {
    if (!(标签 = 对象(o))) break;
    标签->rect().anchored_position = 靠近(标签->rect().anchored_position, 终点, 速度);
    if ((字 = 标签->get_component<engine::Text>()))
      字->set_color({本色.r, 本色.g, 本色.b, 本色.a * 飞行透明度(i, 100, 飞行渐隐步数)});
    co_await engine::wait_seconds(0.01);
  }
  world().destroy(o);
  std::erase(_飞行标签, o);
  if (v == 0) 音效::提示(声音名::灵石);
  更新寿命();
  更新灵石();
}

void 主页::创建飞行道具(std::shared_ptr<场景交互单位> d, int32_t n, std::string str2) {
  start_routine(创建飞行道具携程(std::move(d), n, std::move(str2)));
}

engine::Routine 主页::创建飞行道具携程(std::shared_ptr<场景交互单位> d, int32_t n, std::string str2) {
  engine::ObjectRef 标签 = 创建标签(收获, 交互单位容器.at(n), {0, 0}, d->飞行道具名称());
  事件::单例().触发事件(事件目录::道具飞行, 标签, str2);
  co_await engine::wait_seconds(0.05);
}

void 主页::创建暴击道具(int32_t 暴击倍数, int32_t n) {
  音效::提示(声音名::暴击);
  engine::ObjectRef 标签 =
      创建标签("UI/主页/牌子/收获暴击", 交互单位容器.at(n), {0, 75}, base::format("暴击×{0}", 暴击倍数));
  start_routine(暴击文字变化(&engine::require_component<engine::Text>(*对象(标签))));
}

engine::Routine 主页::暴击文字变化(engine::Ref<engine::Text> txt) {
  float 字号 = 46.0f;
  for (int i = 0; i < 400; ++i) {
    engine::Text* 文字 = txt.get();
    if (!文字) co_return;
    字号 -= 0.08f;
    文字->set_font_size(base::ceil_to_int32(字号));
    co_await engine::wait_seconds(0.005);
  }
  if (engine::Text* 文字 = txt.get()) world().destroy(文字->object_ref());
}

std::string 主页::破解失败文字(float 破解概率) {
  return base::format("{0}%概率破解失败", base::round_half_away_to_int32(破解概率 * 100.0f));
}

engine::Routine 主页::破解失败携程(engine::ObjectRef obj, float 破解概率) {
  if (!对象(obj)) co_return;
  engine::ObjectRef 标签 = 创建标签("UI/主页/牌子/破解结果", obj, {0, 35}, 破解失败文字(破解概率));
  for (int i = 0; i < 300; ++i) {
    engine::SceneObject* o = 对象(标签);
    if (!o) co_return;
    o->rect().anchored_position.y += 0.2f;
    co_await engine::wait_seconds(0.01);
  }
  world().destroy(标签);
}
