// The version label, built in code: it hangs from the lower right corner of the top layer and
// grows with its text. It is not registered with the UI manager, so closing every panel leaves
// it, and it is no target for presses, so they reach what lies below.
#include "engine/runtime/Engine.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Placement.h"
#include "engine/ui/Text.h"
#include "framework/UI.h"
#include "framework/方法.h"
#include "framework/游戏信息.h"

void 方法::显示游戏版本信息() {
  engine::World& 世界 = engine::Engine::current().world();
  engine::SceneObject& 标签 = *世界.get(世界.create("版本信息"));
  engine::LayoutRect& r = 标签.rect();
  r.anchor_min = {1, 0};
  r.anchor_max = {1, 0};
  r.pivot = {1, 0};

  auto* 适配 = 标签.add_component<engine::ContentSizeFitter>();
  适配->set_fit(0, engine::FitMode::PreferredSize);
  适配->set_fit(1, engine::FitMode::PreferredSize);

  auto* 文本 = 标签.add_component<engine::Text>();
  文本->set_font("Arial.ttf");
  文本->set_bold(true);
  // Small enough to stay clear of the status bar's mount name, the longest one included.
  文本->set_font_size(30);
  文本->set_alignment(engine::Alignment::BottomRight);
  文本->set_color({1, 1, 1, 1});
  文本->set_raycast_target(false);

  标签.add_component<游戏信息>();

  engine::place_under(标签, UI::单例().层级[4], {0, 0});

  auto* 描边 = 标签.add_component<engine::Outline>();
  描边->set_color({0, 0, 0, 1});
}
