#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Preparing.h"
#include "framework/UI.h"
#include "framework/面板.h"

namespace {
// Two seconds at 60 frames a second: a panel that never arrives does not keep this one.
constexpr int kMostFrames = 120;
}  // namespace

void 面板::关闭于接替显示后(std::string 接替) {
  // Inert but still covering: its presses neither work nor reach the panels below.
  auto* 组 = object().add_component<engine::CanvasGroup>();
  组->set_interactable(false);
  start_routine(等待接替(std::move(接替)));
}

engine::Routine 面板::等待接替(std::string 接替) {
  for (int 帧 = 0; 帧 < kMostFrames; ++帧) {
    co_await engine::next_frame();
    const 面板* p = UI::单例().调用<面板>(接替);
    if (p && !engine::is_preparing(p->object())) break;
  }
  UI::单例().关闭(object().name());
}
