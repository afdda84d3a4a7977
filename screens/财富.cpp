#include "screens/财富.h"

#include <algorithm>

#include "base/Error.h"
#include "base/Format.h"
#include "base/Numeric.h"
#include "data/单位.h"
#include "data/资源.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/Placement.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "framework/UI.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "framework/方法.h"
#include "rules/必有.h"

namespace {

constexpr std::array<std::string_view, 5> 计数文本{"", "装备文本", "消耗文本", "材料文本", "功法文本"};
constexpr std::array<std::string_view, 5> 计数格式{"", "装备({0})", "消耗({0})", "材料({0})", "功法({0})"};
constexpr std::string_view 列表容器 = "物品列表";
constexpr std::string_view 空提示 = "空空如也";
// Refining takes this many pieces of a material.
constexpr int64_t 炼制数量 = 10;
// A description never shrinks below this size: smaller would no longer be read on a phone.
constexpr int 最小字号 = 16;

engine::SceneObject& 子对象(const engine::SceneObject& 行, std::string_view 路径) {
  engine::SceneObject* o = engine::find_path(行, 路径);
  if (!o) throw base::DataError(base::format("{0} has no \"{1}\"", 财富::物品路径, 路径));
  return *o;
}

template <class T>
T& 子组件(const engine::SceneObject& 行, std::string_view 路径) {
  T* c = 子对象(行, 路径).get_component<T>();
  if (!c)
    throw base::DataError(base::format("{0}: \"{1}\" lacks the widget the wealth screen needs", 财富::物品路径, 路径));
  return *c;
}

// The largest size up to 最大 at which every line of the text fits its box unwrapped, so that
// a number of nineteen digits shrinks the line instead of spilling out of the row or being
// broken in the middle.
void 适应大小(engine::Text& 文字, int 最大) {
  engine::TextLayoutCache* 排版 = engine::Engine::current().text_layouts();
  if (!排版) return;
  const engine::Vec2 框 = engine::rect_size(文字.object());
  for (int 字号 = 最大; 字号 >= 最小字号; --字号) {
    文字.set_font_size(字号);
    if (文字.preferred_width(*排版) <= 框.x && 文字.preferred_height(*排版) <= 框.y) return;
  }
}

// Half of a value, in single precision and rounded down to a 32-bit amount. A value read back
// negative from a damaged save would make a sale cost stones: it sells for nothing instead.
int32_t 半价(int64_t 价值) { return std::max(0, base::floor_to_int32(base::f32(价值) * 0.5f)); }

}  // namespace

void 财富::start() {
  set_wants_update(false);
  wj = 资源::单例().玩家;
  if (!wj) throw base::DataError("财富 opened without a current player");
  初始化背包();
  切换按钮(1);
}

void 财富::点击(const std::string& 名称) {
  if (名称 == "关闭") {
    UI::单例().关闭(object().name());
    return;
  }
  for (int32_t i = 1; i <= 4; ++i)
    if (名称 == base::format("财富_{0}", i)) 切换按钮(i);
}

void 财富::初始化背包() {
  道具字典.clear();
  for (int32_t i = 1; i <= 4; ++i) {
    std::vector<std::shared_ptr<道具>>& 列 = 道具字典[i];
    // A damaged save may hold no backpack or empty entries: what is there is listed.
    if (wj->背包)
      for (const auto& [索引, r] : *wj->背包)
        if (r && r->种类 == a[static_cast<size_t>(i)]) 列.push_back(r);
    std::stable_sort(列.begin(), 列.end(), [](const std::shared_ptr<道具>& x, const std::shared_ptr<道具>& y) {
      if (x->等级 != y->等级) return x->等级 > y->等级;
      return x->数量 < y->数量;
    });
    获取组件<engine::Text>(计数文本[static_cast<size_t>(i)])
        ->set_text(base::format(计数格式[static_cast<size_t>(i)], 列.size()));
  }
}

void 财富::切换按钮(int32_t v) {
  for (int32_t i = 1; i <= 4; ++i) 获取组件<engine::Button>(base::format("财富_{0}", i))->set_interactable(i != v);
  _当前页签 = v;
  刷新财富列表(v);
  start_routine(asdasd());
}

void 财富::刷新财富列表(int32_t v) {
  方法::单例().清理(获取对象(列表容器).g, 0);
  _行.clear();
  更新道具列表(道具字典[v]);
}

engine::Routine 财富::asdasd() {
  co_await engine::wait_seconds(0.1);
  if (auto* 列表 = 获取组件<engine::ScrollView>("列表")) 列表->set_normalized_position({0, 1});
}

void 财富::更新道具列表(const std::vector<std::shared_ptr<道具>>& list) {
  装备按钮 = {};
  const engine::ObjectRef 容器 = 获取对象(列表容器).g;
  for (const std::shared_ptr<道具>& r : list) {
    engine::ObjectRef 行引用 = 方法::单例().加载<engine::SceneObject>(物品路径);
    engine::SceneObject* 行 = world().get(行引用);
    if (!行) throw base::DataError(base::format("{0} is missing", 物品路径));
    engine::place_under(*行, 容器);
    _行.emplace_back(行引用, r);
    更新交互按钮(行引用, r);
  }
  更新空提示(_行.size());
}

财富::行部件 财富::部件(engine::ObjectRef row) const {
  行部件 p;
  p.行 = world().get(row);
  if (!p.行) return p;
  p.按钮1 = &子组件<engine::Button>(*p.行, "交互按钮/按钮1/按钮1按钮");
  p.按钮2 = &子组件<engine::Button>(*p.行, "交互按钮/按钮2/按钮2按钮");
  return p;
}

void 财富::更新交互按钮(engine::ObjectRef row, const std::shared_ptr<道具>& r) {
  const 行部件 p = 部件(row);
  if (!p.行 || !r) return;
  engine::Text& 介绍 = 子组件<engine::Text>(*p.行, "介绍");
  // Every row comes from the same template: its size is the one to shrink from.
  if (_介绍字号 == 0) _介绍字号 = 介绍.font_size();
  介绍.set_text(r->道具介绍());
  适应大小(介绍, _介绍字号);
  engine::Text& 文本1 = 子组件<engine::Text>(*p.行, "交互按钮/按钮1/按钮1按钮/按钮1文本2");
  engine::Text& 文本2 = 子组件<engine::Text>(*p.行, "交互按钮/按钮2/按钮2按钮/按钮2文本2");
  engine::SceneObject& 提示1 = 子对象(*p.行, "交互按钮/按钮1/按钮1文本");
  p.按钮1->on_click().clear();
  p.按钮2->on_click().clear();

  engine::Ref<财富> 自己(this);
  auto 绑定 = [&](engine::Button* 按钮, void (财富::*动作)(engine::ObjectRef, const std::shared_ptr<道具>&)) {
    按钮->on_click().add([自己, 动作, row, r] {
      财富* 面 = 自己.get();
      if (!面) return;
      (面->*动作)(row, r);
      面->销毁移走的行();
    });
  };
  const 单位* 角色 = wj->单位.get();
  // A row that is built again starts from the template's states.
  p.按钮1->object().set_active(true);
  p.按钮1->set_interactable(true);
  p.按钮2->set_interactable(true);
  switch (r->种类) {
    case 0: {
      文本1.set_text("装备");
      文本2.set_text("升级");
      if (角色 && r->索引 == 角色->功法) {
        p.按钮1->object().set_active(false);
        装备按钮 = p.按钮1;
      }
      p.按钮2->set_interactable(wj->灵石() >= r->升级所需灵石());
      绑定(p.按钮1, &财富::装备功法);
      绑定(p.按钮2, &财富::升级功法);
      break;
    }
    case 1: {
      文本1.set_text("装备");
      文本2.set_text("半价出售");
      if (角色 && r->索引 == 角色->武器) {
        p.按钮1->object().set_active(false);
        装备按钮 = p.按钮1;
      }
      绑定(p.按钮1, &财富::装备武器);
      绑定(p.按钮2, &财富::出售武器);
      break;
    }
    case 2: {
      文本1.set_text(r->类型 != 0 ? "炼器" : "炼丹");
      文本2.set_text("半价出售");
      p.按钮1->set_interactable(r->数量 >= 炼制数量);
      提示1.set_active(false);
      // A stack of no pieces (a damaged save) has nothing to sell.
      p.按钮2->set_interactable(r->数量 >= 1);
      绑定(p.按钮1, &财富::炼制);
      绑定(p.按钮2, &财富::出售);
      break;
    }
    case 3: {
      文本1.set_text("使用");
      文本2.set_text("半价出售");
      // Nor a pill to swallow or sell.
      p.按钮1->set_interactable(r->数量 >= 1);
      p.按钮2->set_interactable(r->数量 >= 1);
      绑定(p.按钮1, &财富::使用丹药);
      绑定(p.按钮2, &财富::出售);
      break;
    }
    default:
      break;
  }
}

std::shared_ptr<道具> 财富::行道具(engine::ObjectRef row) const {
  for (const auto& [行, r] : _行)
    if (行 == row) return r;
  return nullptr;
}

void 财富::更新空提示(size_t 行数) {
  if (engine::SceneObject* 提示 = 获取对象(空提示).对象()) 提示->set_active(行数 == 0);
}

void 财富::移除(engine::ObjectRef row, const std::shared_ptr<道具>& r) {
  // The entry that holds this very item: a damaged save may file it under another index.
  if (wj->背包) {
    for (const auto& [索引, 物] : *wj->背包) {
      if (物 != r) continue;
      const int32_t 键 = 索引;
      wj->背包->remove(键);
      break;
    }
  }
  _移走的行.push_back(row);
  std::erase_if(_行, [row](const auto& 项) { return 项.first == row; });
  更新空提示(_行.size());
}

void 财富::销毁移走的行() {
  for (engine::ObjectRef row : _移走的行) world().destroy(row);
  _移走的行.clear();
}

void 财富::装备(engine::ObjectRef row, int32_t& 槽位, const std::shared_ptr<道具>& r) {
  槽位 = r->索引;
  if (engine::Button* 旧 = 装备按钮.get()) 旧->object().set_active(true);
  const 行部件 p = 部件(row);
  装备按钮 = p.按钮1;
  if (p.按钮1) p.按钮1->object().set_active(false);
  事件::单例().触发事件(事件目录::更新战力);
}

void 财富::装备功法(engine::ObjectRef row, const std::shared_ptr<道具>& r) {
  装备(row, 必有(wj->单位, "玩家.单位").功法, r);
}

void 财富::装备武器(engine::ObjectRef row, const std::shared_ptr<道具>& r) {
  装备(row, 必有(wj->单位, "玩家.单位").武器, r);
}

void 财富::升级功法(engine::ObjectRef row, const std::shared_ptr<道具>& r) {
  const int64_t 花费 = r->升级所需灵石();
  // The button's state was set when the row was built; other rows may have spent the stones
  // since. Paying anyway would leave the stones negative, which reads as the largest amount.
  if (wj->灵石() < 花费) {
    更新交互按钮(row, r);
    return;
  }
  wj->灵石(base::wrap_sub(wj->灵石(), 花费));
  事件::单例().触发事件(事件目录::更新灵石);
  r->功法升级(1);
  更新交互按钮(row, r);
  事件::单例().触发事件(事件目录::更新战力);
}

void 财富::出售武器(engine::ObjectRef row, const std::shared_ptr<道具>& r) {
  const int32_t 收入 = 半价(r->基础价值);
  wj->灵石(base::wrap_add(wj->灵石(), 收入));
  const 行部件 p = 部件(row);
  if (p.按钮2) start_routine(创建飞行道具(控件节点{p.按钮2->object_ref()}, base::format("灵石+{0}", 收入), 0));
  if (r->经验() < 1) {
    单位& 角色 = 必有(wj->单位, "玩家.单位");
    const bool 装备中 = 角色.武器 == r->索引;
    移除(row, r);
    if (装备中) {
      角色.武器 = -1;
      装备按钮 = {};
    }
    初始化背包();
  } else {
    // A spare copy goes; the weapon stays, equipped or not.
    r->经验(base::wrap_sub(r->经验(), 1));
    r->数量 = base::wrap_sub(r->数量, 1);
    更新交互按钮(row, r);
  }
  事件::单例().触发事件(事件目录::更新战力);
}

void 财富::炼制(engine::ObjectRef row, const std::shared_ptr<道具>& r) {
  const bool 炼器 = r->类型 != 0;
  // The product is chosen before the pieces are taken, so that a table without a product of
  // that level ends the press with nothing spent.
  if (炼器)
    r->炼器();
  else
    r->炼丹();
  const std::shared_ptr<道具> 成品 = 炼器 ? r->武器 : r->丹药;
  if (!成品) throw base::DataError(base::format("refining item {0} ({1}) gave nothing", r->索引, r->名称));
  const 行部件 p = 部件(row);
  const 控件节点 起点{p.按钮1 ? p.按钮1->object_ref() : row};
  r->数量 = base::wrap_sub(r->数量, 炼制数量);
  if (r->数量 < 1)
    移除(row, r);
  else
    更新交互按钮(row, r);
  wj->道具出入背包(0, 成品->索引, 1);
  start_routine(创建飞行道具(起点, 成品, 炼器 ? "财富_1" : "财富_2", 1));
  初始化背包();
}

void 财富::出售(engine::ObjectRef row, const std::shared_ptr<道具>& r) {
  if (r->数量 < 1) return;
  const int32_t 收入 = 半价(r->价值());
  wj->灵石(base::wrap_add(wj->灵石(), 收入));
  const 行部件 p = 部件(row);
  const 控件节点 起点{p.按钮2 ? p.按钮2->object_ref() : row};
  if (r->数量 > 1) {
    r->数量 = base::wrap_sub(r->数量, 1);
    更新交互按钮(row, r);
  } else {
    移除(row, r);
    初始化背包();
  }
  start_routine(创建飞行道具(起点, base::format("灵石+{0}", 收入), 0));
}

void 财富::使用丹药(engine::ObjectRef row, const std::shared_ptr<道具>& r) {
  if (r->数量 < 1) return;
  const 行部件 p = 部件(row);
  const 控件节点 按钮1{p.按钮1 ? p.按钮1->object_ref() : row};
  const 控件节点 按钮2{p.按钮2 ? p.按钮2->object_ref() : row};
  单位& 角色 = 必有(wj->单位, "玩家.单位");
  if (r->数量 == 1) {
    移除(row, r);
    初始化背包();
  } else {
    r->数量 = base::wrap_sub(r->数量, 1);
    更新交互按钮(row, r);
  }
  switch (r->类型) {
    case 4:
      角色.寿命上限 = base::wrap_add(角色.寿命上限, base::wrap_add(base::wrap_mul(r->寿命年, 12), r->寿命月));
      start_routine(创建飞行道具(按钮2, base::format("寿命+{0}年{1}月", r->寿命年, r->寿命月), 1));
      break;
    case 3:
      角色.天地灵气(base::wrap_add(角色.天地灵气(), r->天地灵气));
      start_routine(创建飞行道具(按钮1, r, "灵气", 0));
      break;
    case 2:
      角色.当前战斗力(base::wrap_add(角色.当前战斗力(), r->战斗力));
      start_routine(创建飞行道具(按钮1, r, "战斗力", 0));
      break;
    default:
      // A pill of no known kind is used up and does nothing.
      break;
  }
}

engine::Routine 财富::创建飞行道具(控件节点 tt, std::shared_ptr<道具> r, std::string str, int32_t v) {
  engine::ObjectRef 标签 = 方法::单例().加载<engine::SceneObject>(收获路径);
  engine::SceneObject* o = world().get(标签);
  if (!o) throw base::DataError(base::format("{0} is missing", 收获路径));
  engine::place_under(*o, tt.对象, {0, 0});
  if (auto* 文字 = o->get_component<engine::Text>()) 文字->set_text(r->名称.str());
  if (v == 0) {
    事件::单例().触发事件(事件目录::道具飞行, 标签, str);
    co_return;
  }
  engine::set_parent_keep_place(*o, 获取对象(str).g);
  const float 步长 = o->rect().anchored_position.length() / 100.0f;
  for (int i = 0; i < 100; ++i) {
    o = world().get(标签);
    if (!o || o->destroy_pending()) co_return;
    const engine::Vec2 当前 = o->rect().anchored_position;
    const float 距离 = 当前.length();
    o->rect().anchored_position = 距离 <= 步长 ? engine::Vec2{0, 0} : 当前 * ((距离 - 步长) / 距离);
    co_await engine::wait_seconds(0.01);
  }
  world().destroy(标签);
}

engine::Routine 财富::创建飞行道具(控件节点 tt, std::string str, int32_t v) {
  engine::ObjectRef 标签 = 方法::单例().加载<engine::SceneObject>(收获路径);
  engine::SceneObject* o = world().get(标签);
  if (!o) throw base::DataError(base::format("{0} is missing", 收获路径));
  engine::place_under(*o, tt.对象, {0, 0});
  if (auto* 文字 = o->get_component<engine::Text>()) 文字->set_text(str);
  事件::单例().触发事件(事件目录::灵石飞行, 标签, v);
  co_await engine::wait_seconds(0.05);
}
