/*
 * Checks how the 方法 singleton moves display settings between the stored preferences and the
 * engine's display: a first start fills the store from the screen size, and a later start applies
 * what is stored, ignoring the screen.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "framework/方法.h"

namespace {

using engine::Resolution;
using engine::WindowMode;

class DisplayTest : public GameFixture {
 protected:
  void SetUp() override { 启动(); }
  engine::Preferences& 偏好() { return engine->preferences(); }
};

TEST_F(DisplayTest, FirstDesktopStartRunsInAWindowAtTheScreenSizeAndStoredChoicesWin) {
  engine->display().set_screen_size({800, 1200});
  方法::单例().初始化端游分辨率();
  EXPECT_EQ(偏好().get_int("分辨率1"), 800);
  EXPECT_EQ(偏好().get_int("分辨率2"), 1200);
  ASSERT_TRUE(偏好().has_key("窗口化"));
  // The fallback of -1 differs from the expected 0, so a missing key could not pass for a stored
  // windowed choice.
  EXPECT_EQ(偏好().get_int("窗口化", -1), 0);
  EXPECT_EQ(engine->display().resolution(), (Resolution{800, 1200, WindowMode::Windowed}));

  方法::单例().设置分辨率(1280, 720, 1);
  EXPECT_EQ(engine->display().resolution(), (Resolution{1280, 720, WindowMode::Fullscreen}));
  // Stored values are kept by a later start, whatever the screen says.
  engine->display().set_screen_size({640, 960});
  方法::单例().初始化端游分辨率();
  EXPECT_EQ(engine->display().resolution(), (Resolution{1280, 720, WindowMode::Fullscreen}));
  // Only 1 means full screen.
  方法::单例().设置分辨率(1280, 720, 2);
  EXPECT_EQ(engine->display().resolution().mode, WindowMode::Windowed);

  方法::单例().设置游戏帧数(30);
  EXPECT_EQ(engine->display().target_frame_rate(), 30);
}

}  // namespace
