#include "framework/键盘操作.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Placement.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "framework/UI.h"
#include "framework/面板.h"

namespace {

constexpr float 框宽 = 8;   // the ring's line, in design pixels
constexpr float 框距 = 6;   // how far it stands outside the widget
constexpr float 行高 = 24;  // centres closer than this in height read as one row
const engine::Color 框色{1.0f, 0.84f, 0.29f, 1.0f};

// The names screens give their close and back buttons, in the order Escape prefers them.
constexpr std::array<std::string_view, 3> 关闭名{"关闭", "返回", "离开"};
// Panels whose close button has a name of its own.
struct 特别关闭 {
  std::string_view 面板;
  std::string_view 按钮;
};
constexpr std::array<特别关闭, 1> 特别关闭名{{{"UI/设置/设置", "3"}}};
constexpr std::string_view 标题 = "UI/首页/首页";

engine::Selectable* 可按部件(const engine::SceneObject& o) {
  if (auto* b = engine::find_widget<engine::Button>(o)) return b;
  if (auto* t = engine::find_widget<engine::Toggle>(o)) return t;
  // A text field too, or a gift code could not be typed without the pointer; and a slider,
  // which the arrows along it move a step.
  if (auto* f = engine::find_widget<engine::InputField>(o)) return f;
  if (auto* s = engine::find_widget<engine::Slider>(o)) return s;
  return nullptr;
}

// One step of a slider along its own direction: a whole number, or a tenth of the range. False
// when the slider does not lie along that axis (the arrow then moves the ring as elsewhere).
bool 挪动滑块(engine::Slider& 条, bool 横, bool 向正) {
  using D = engine::SliderDirection;
  const bool 条横 = 条.direction() == D::LeftToRight || 条.direction() == D::RightToLeft;
  if (条横 != 横) return false;
  const bool 反向 = 条.direction() == D::RightToLeft || 条.direction() == D::TopToBottom;
  const float 步 = 条.whole_numbers() ? 1.0f : (条.max_value() - 条.min_value()) / 10;
  条.set_value(条.value() + (向正 != 反向 ? 步 : -步));
  return true;
}

engine::PointerInput& 指针() { return engine::Engine::current().pointer(); }

}  // namespace

bool 键盘操作::有焦点() {
  if (!已存在()) return false;
  键盘操作& 我 = 单例();
  return 我.焦点() || 我._回车之帧 == 我.world().frame();
}

engine::Selectable* 键盘操作::焦点() const { return _隐藏 ? nullptr : 记住的焦点(); }

engine::Selectable* 键盘操作::记住的焦点() const {
  engine::Selectable* s = _焦点.get();
  return s && 指针().pressable(*s) ? s : nullptr;
}

bool 键盘操作::点按(engine::Selectable& 目标) {
  engine::PointerInput& p = 指针();
  std::optional<engine::Vec2> 点 = p.press_point(目标);
  if (!点) return false;
  p.press(*点);
  p.release(*点);
  // A press made for a key is no sign that the pointer was used.
  if (已存在()) 单例()._已见按下 = p.presses();
  return true;
}

std::vector<面板*> 键盘操作::面板自上而下() const {
  std::vector<面板*> 结果;
  if (!UI::已存在()) return 结果;
  UI& ui = UI::单例();
  for (int 层 = UI::层数 - 1; 层 >= 0; --层) {
    const engine::SceneObject* L = world().get(ui.层级[static_cast<size_t>(层)]);
    if (!L) continue;
    for (size_t i = L->child_count(); i-- > 0;) {
      const engine::SceneObject* c = L->child(i);
      if (!c || !c->active_in_hierarchy() || c->destroy_pending()) continue;
      auto it = ui.面板字典.find(c->name());
      if (it == ui.面板字典.end()) continue;
      if (面板* p = it->second.get(); p && &p->object() == c) 结果.push_back(p);
    }
  }
  return 结果;
}

std::vector<engine::Selectable*> 键盘操作::候选() const {
  std::vector<engine::Selectable*> 结果;
  engine::PointerInput& p = 指针();
  auto 收 = [&](engine::SceneObject& o) {
    engine::Selectable* s = 可按部件(o);
    if (s && p.pressable(*s) && std::find(结果.begin(), 结果.end(), s) == 结果.end()) 结果.push_back(s);
  };
  const std::vector<面板*> 面板们 = 面板自上而下();
  for (面板* 页 : 面板们) world().visit(页->object_ref(), 收);
  // No panel yet (the consent scene before the title): whatever the scene offers.
  if (面板们.empty())
    for (engine::ObjectRef 顶 : world().scene_objects()) world().visit(顶, 收);
  // Reading order: rows from the top of the screen (layout space has y up), then left to right.
  auto 键 = [](engine::Selectable* s) {
    const engine::Vec2 c = engine::screen_center(s->object());
    return std::pair{-std::floor(c.y / 行高), c.x};
  };
  std::stable_sort(结果.begin(), 结果.end(), [&](auto* a, auto* b) { return 键(a) < 键(b); });
  return 结果;
}

engine::Selectable* 键盘操作::关闭按钮() const {
  engine::PointerInput& p = 指针();
  for (面板* 页 : 面板自上而下()) {
    const std::string& 名 = 页->object().name();
    if (名 == 标题) return nullptr;  // Escape never leaves the title
    auto 试 = [&](std::string_view 按钮名) -> engine::Selectable* {
      auto it = 页->UI对象.find(按钮名);
      if (it == 页->UI对象.end()) return nullptr;
      const engine::SceneObject* o = it->second.对象();
      engine::Selectable* s = o ? 可按部件(*o) : nullptr;
      return s && p.pressable(*s) ? s : nullptr;
    };
    for (const 特别关闭& 特 : 特别关闭名)
      if (特.面板 == 名)
        if (engine::Selectable* s = 试(特.按钮)) return s;
    for (std::string_view 按钮名 : 关闭名)
      if (engine::Selectable* s = 试(按钮名)) return s;
    if (engine::Selectable* s = 页->退出按钮(); s && p.pressable(*s)) return s;
  }
  return nullptr;
}

void 键盘操作::设焦点(engine::Selectable* 目标) {
  _焦点 = engine::Ref<engine::Selectable>(目标);
  _隐藏 = false;
}

void 键盘操作::轮换(bool 向后) {
  std::vector<engine::Selectable*> 全部 = 候选();
  if (全部.empty()) return;
  auto it = std::find(全部.begin(), 全部.end(), 记住的焦点());
  if (it == 全部.end()) {
    设焦点(向后 ? 全部.back() : 全部.front());
    return;
  }
  const size_t i = static_cast<size_t>(it - 全部.begin());
  设焦点(全部[向后 ? (i + 全部.size() - 1) % 全部.size() : (i + 1) % 全部.size()]);
}

void 键盘操作::移动(方向 d) {
  engine::Selectable* 现在 = 记住的焦点();
  if (!现在) {
    轮换(false);
    return;
  }
  if (auto* 条 = dynamic_cast<engine::Slider*>(现在); 条 && 焦点() == 现在)
    if (挪动滑块(*条, d == 方向::左 || d == 方向::右, d == 方向::右 || d == 方向::上)) return;
  const engine::Vec2 从 = engine::screen_center(现在->object());
  const engine::Vec2 向 = d == 方向::上   ? engine::Vec2{0, 1}
                          : d == 方向::下 ? engine::Vec2{0, -1}
                          : d == 方向::左 ? engine::Vec2{-1, 0}
                                          : engine::Vec2{1, 0};
  // The nearest widget ahead, where straying sideways counts double: the one a person would
  // expect next in that direction. Those within 45 degrees of it come first; past them, any
  // widget ahead at all, so that a gap in a grid is jumped.
  engine::Selectable* 最好 = nullptr;
  float 最好分 = std::numeric_limits<float>::infinity();
  bool 最好在内 = false;
  for (engine::Selectable* s : 候选()) {
    if (s == 现在) continue;
    const engine::Vec2 差 = engine::screen_center(s->object()) - 从;
    const float 前 = 差.x * 向.x + 差.y * 向.y;
    if (前 <= 1) continue;
    const float 旁 = std::abs(差.x * 向.y - 差.y * 向.x);
    const bool 在内 = 旁 <= 前;
    const float 分 = 前 + 2 * 旁;
    if ((在内 && !最好在内) || (在内 == 最好在内 && 分 < 最好分)) {
      最好分 = 分;
      最好 = s;
      最好在内 = 在内;
    }
  }
  // Nothing further that way: the ring still comes back where it is.
  设焦点(最好 ? 最好 : 现在);
}

void 键盘操作::update() {
  engine::Engine& e = engine::Engine::current();
  const engine::Keyboard& k = e.keyboard();
  // A press since the last frame that no key made: the pointer is in use, the ring hides.
  if (e.pointer().presses() != _已见按下) {
    _已见按下 = e.pointer().presses();
    _隐藏 = true;
  }
  // Typing into a field: the keys edit the text there. The frame the typing ended in is the
  // field's too: the Enter or Escape that ended it must not also press or close something.
  const bool 输入中 = e.pointer().focus() != nullptr;
  const bool 刚输入完 = _输入中 && !输入中;
  _输入中 = 输入中;
  if (!输入中 && !刚输入完) {
    using K = engine::Key;
    if (k.went_down(K::Tab)) 轮换(k.held(K::LeftShift) || k.held(K::RightShift));
    if (k.went_down(K::Up)) 移动(方向::上);
    if (k.went_down(K::Down)) 移动(方向::下);
    if (k.went_down(K::Left)) 移动(方向::左);
    if (k.went_down(K::Right)) 移动(方向::右);
    if (k.went_down(K::Return)) {
      // A slider is moved with the arrows: a tap at its centre would set it to the middle.
      if (engine::Selectable* f = 焦点(); f && !dynamic_cast<engine::Slider*>(f)) {
        _回车之帧 = world().frame();
        点按(*f);
      }
    }
    if (k.went_down(K::Escape) || k.went_down(K::Back)) {
      if (engine::Selectable* c = 关闭按钮()) 点按(*c);
    }
  }
  画框();
}

void 键盘操作::画框() {
  engine::Selectable* f = 焦点();
  engine::SceneObject* 框 = world().get(_框);
  if (!f) {
    if (框) 框->set_active(false);
    // Hidden, the ring keeps its widget for the next key; gone, the next arrow starts afresh.
    if (!记住的焦点()) _焦点 = {};
    return;
  }
  // The top layer of the canvas; before there is one (the consent scene), the top of the scene.
  engine::SceneObject* 顶层 = UI::已存在() ? world().get(UI::单例().层级[UI::层数 - 1]) : nullptr;
  const engine::ObjectRef 父 = 顶层 ? 顶层->ref() : engine::ObjectRef{};
  if (框 && 框->parent() != 父) {
    world().destroy_immediate(_框);
    框 = nullptr;
  }
  if (!框) {
    _框 = world().create("焦点框", 父);
    框 = world().get(_框);
    struct 边 {
      const char* 名;
      engine::Vec2 锚小, 锚大, 支点, 尺寸;
    };
    for (const 边& b : {边{"上", {0, 1}, {1, 1}, {0.5f, 1}, {0, 框宽}}, 边{"下", {0, 0}, {1, 0}, {0.5f, 0}, {0, 框宽}},
                        边{"左", {0, 0}, {0, 1}, {0, 0.5f}, {框宽, 0}}, 边{"右", {1, 0}, {1, 1}, {1, 0.5f}, {框宽, 0}}}) {
      engine::SceneObject* 条 = world().get(world().create(b.名, _框));
      engine::LayoutRect& r = 条->rect();
      r.anchor_min = b.锚小;
      r.anchor_max = b.锚大;
      r.pivot = b.支点;
      r.anchored_position = {0, 0};
      r.size_delta = b.尺寸;
      auto* 图 = 条->add_component<engine::Image>();
      图->set_color(框色);
      图->set_raycast_target(false);
    }
  }
  // Drawn over everything else.
  if (顶层 && 顶层->child(顶层->child_count() - 1) != 框) 框->set_parent(父);
  框->set_active(true);
  const engine::Rect 部件 = engine::screen_rect(f->object());
  const engine::Rect 层 = 顶层 ? engine::screen_rect(*顶层) : engine::kCanvasRect;
  engine::LayoutRect& r = 框->rect();
  r.anchor_min = r.anchor_max = r.pivot = {0, 0};
  r.anchored_position = {部件.x - 层.x - 框距, 部件.y - 层.y - 框距};
  r.size_delta = {部件.width + 2 * 框距, 部件.height + 2 * 框距};
}
