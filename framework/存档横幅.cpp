#include "framework/存档横幅.h"

#include <algorithm>

#include "base/Error.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/UI.h"

void 存档横幅::显示(const std::string& 文本) {
  m_文本 = 文本;
  if (!engine::Engine::has_current()) return;
  engine::World& 世界 = engine::Engine::current().world();
  engine::SceneObject* 横幅 = 世界.get(m_对象);
  if (!横幅) {
    if (文本.empty()) return;
    // Without a canvas (a test of the stores alone) there is nowhere to show it: the text waits.
    engine::ObjectRef 弹层;
    try {
      弹层 = UI::单例().层级[4];
    } catch (const base::DataError&) {
      return;
    }
    if (!世界.get(弹层)) return;
    m_对象 = 世界.create("存档失败横幅");
    横幅 = 世界.get(m_对象);
    // A dark band, the text in it.
    auto* 底 = 横幅->add_component<engine::Image>();
    底->set_color({0.45f, 0.05f, 0.05f, 0.9f});
    底->set_raycast_target(false);
    横幅->set_parent(弹层);
    横幅->rect().scale = {1, 1, 1};

    engine::SceneObject& 字 = *世界.get(世界.create("存档失败"));
    字.rect().anchor_min = {0, 0};
    字.rect().anchor_max = {1, 1};
    字.rect().size_delta = {-40, 0};
    auto* 文字 = 字.add_component<engine::Text>();
    文字->set_font_size(36);
    文字->set_alignment(engine::Alignment::Center);
    文字->set_color({1, 1, 1, 1});
    文字->set_raycast_target(false);
    字.set_parent(m_对象);
    字.rect().scale = {1, 1, 1};
  }
  摆放();
  横幅->set_active(!文本.empty());
  if (engine::SceneObject* 字 = 横幅->find_child("存档失败"))
    if (auto* 文字 = 字->get_component<engine::Text>()) 文字->set_text(文本);
}

void 存档横幅::让出顶部(bool 让) {
  m_让位 = 让 ? m_让位 + 1 : std::max(0, m_让位 - 1);
  摆放();
}

void 存档横幅::摆放() {
  if (!engine::Engine::has_current()) return;
  engine::SceneObject* 横幅 = engine::Engine::current().world().get(m_对象);
  if (!横幅) return;
  engine::LayoutRect& r = 横幅->rect();
  if (在底部()) {
    // From 260 to 316 design pixels above the bottom: the status bar is the lowest 300, its top
    // 40 a gold edge, and the home board's explore button ends 16 above the bar.
    r.anchor_min = {0, 0};
    r.anchor_max = {1, 0};
    r.pivot = {0.5f, 0};
    r.anchored_position = {0, 260};
    r.size_delta = {0, 56};
  } else {
    r.anchor_min = {0, 1};
    r.anchor_max = {1, 1};
    r.pivot = {0.5f, 1};
    r.anchored_position = {0, 0};
    r.size_delta = {0, 120};
  }
  if (engine::SceneObject* 字 = 横幅->find_child("存档失败"))
    if (auto* 文字 = 字->get_component<engine::Text>()) 文字->set_font_size(在底部() ? 34 : 36);
}
