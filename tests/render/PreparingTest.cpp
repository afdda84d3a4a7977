#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Preparing.h"

namespace engine::test {
namespace {

// A dark background and a panel over it: a red block, a button and texts of several sizes
// and outlines, the way a screen arrives.
constexpr const char* kScene = R"(object 根
  rect stretch
  Image color=#102030
  object 面板
    rect stretch
    object 红块
      rect anchor=0,0 pivot=0,0 pos=100,1500 size=300,200
      Image color=#ff0000
    object 按钮
      rect anchor=0,0 pivot=0,0 pos=100,200 size=400,150
      Image color=#ffffff
      Button
    object 甲
      rect anchor=0,0 pivot=0,0 pos=100,1000 size=800,100
      Text text="灵石不足" font_size=60 color=#ffffff
      Outline color=#000000
    object 乙
      rect anchor=0,0 pivot=0,0 pos=100,800 size=800,100
      Text text="突破至筑基" font_size=48 color=#ffff00
    object 丙
      rect anchor=0,0 pivot=0,0 pos=100,600 size=800,100
      Text text="寿元已尽" font_size=72 color=#00ffff
      Outline color=#000000
)";

class PreparingTest : public RenderFixture {
 protected:
  void SetUp() override {
    root = build(kScene);
    preparing = find(root, "面板").add_component<Preparing>();
    world.run_starts();
    canvas();  // the renderer
  }
  // One frame of the game for the held-back panel: drawn, then its update.
  void frame() {
    draw();
    world.run_updates();
  }
  bool button_takes_presses() {
    Interactive* at = pointer.handler_at({300, 275});
    return at && at == find(root, "按钮").get_component<Button>();
  }
  ObjectRef root;
  Preparing* preparing = nullptr;
  PointerInput pointer{world};
};

// Its texts are made while nothing of it shows and presses go through it; the frame it first
// shows in makes nothing more.
TEST_F(PreparingTest, AHeldBackPanelIsMadeUnseenAndThenShowsAsItWasMade) {
  renderer().set_prepare_budget(10);  // time to spare, however slow the build
  const OffscreenCanvas& c = draw();
  EXPECT_TRUE(near(c.pixel(250, 320), 0x10, 0x20, 0x30)) << "the red block is not drawn yet: " << c.pixel(250, 320);
  EXPECT_EQ(renderer().texts().rasterisations(), 3u) << "its three texts are made meanwhile";
  EXPECT_FALSE(button_takes_presses());
  EXPECT_FALSE(find(root, "按钮").get_component<Button>()->interactable_now());
  EXPECT_TRUE(preparing->ready());

  world.run_updates();
  EXPECT_FALSE(preparing->enabled());
  EXPECT_TRUE(near(draw().pixel(250, 320), 255, 0, 0)) << c.pixel(250, 320);
  EXPECT_EQ(renderer().texts().rasterisations(), 3u) << "nothing left to make when it shows";
  EXPECT_TRUE(button_takes_presses());
}

// With no time to spare a frame makes one thing, so the panel shows after a frame for each.
TEST_F(PreparingTest, ATightShareSpreadsTheMakingOverFrames) {
  renderer().set_prepare_budget(0);
  int frames = 0;
  while (preparing->enabled() && frames < 20) {
    frame();
    ++frames;
  }
  EXPECT_GE(frames, 3) << "three texts, one a frame";
  EXPECT_LT(frames, Preparing::kMostFrames);
  const uint64_t made = renderer().texts().rasterisations();
  EXPECT_EQ(made, 3u);
  EXPECT_TRUE(near(draw().pixel(250, 320), 255, 0, 0));
  EXPECT_EQ(renderer().texts().rasterisations(), made);
}

// Nothing draws (a run without a window): it shows after half a second of frames all the same.
TEST_F(PreparingTest, UndrawnItShowsAfterItsMostFrames) {
  for (int i = 0; i < Preparing::kMostFrames; ++i) world.run_updates();
  EXPECT_TRUE(preparing->enabled());
  world.run_updates();
  EXPECT_FALSE(preparing->enabled());
  EXPECT_TRUE(button_takes_presses());
}

}  // namespace
}  // namespace engine::test
