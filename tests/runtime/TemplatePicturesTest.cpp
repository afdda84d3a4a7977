// What a template will draw as soon as it shows, and at what size.
#include <gtest/gtest.h>

#include "engine/assets/TemplateParser.h"
#include "engine/assets/TemplatePictures.h"

namespace {

// The pictures come in tree order. 纯色 names no sprite and 藏起 is inactive, so four of the six
// images are listed.
TEST(TemplatePictures, SpritesOfActiveObjectsWithTheSizeTheirRectanglesWillHave) {
  base::Result<engine::Template> parsed = engine::parse_template(R"(object 面板
  rect stretch
  Image sprite=art/背景
  object 框
    rect anchor=0.5,0.5 size=1010,1500 scale=0.5,0.5
    Image sprite=art/面板 color=#ffffff80
    object 半宽
      rect anchor_min=0,0 anchor_max=0.5,1 offset_min=0,0 offset_max=0,-100
      Image sprite=art/条 preserve_aspect=true
    object 纯色
      rect size=10,10
      Image color=#000000
  object 藏起 active=false
    Image sprite=art/藏
  object 图标
    rect size=64,64
    Image sprite=art/图标 native_size=true
)",
                                                                 "UI/测试", nullptr);
  ASSERT_TRUE(parsed) << parsed.error();
  const std::vector<engine::TemplatePicture> pictures = engine::template_pictures(*parsed, {1080, 1920});
  ASSERT_EQ(pictures.size(), 4u);
  EXPECT_EQ(pictures[0].sprite, "art/背景");
  EXPECT_EQ(pictures[0].size, (engine::Vec2{1080, 1920})) << "stretched over the canvas";
  EXPECT_EQ(pictures[1].sprite, "art/面板");
  // 1010 x 1500 times its own scale of 0.5 gives 505 x 750.
  EXPECT_EQ(pictures[1].size, (engine::Vec2{505, 750})) << "its own scale";
  EXPECT_EQ(pictures[2].sprite, "art/条");
  // The anchors span half of the parent's unscaled 1010, so 505 wide, and its full 1500 less 100,
  // so 1400 high. The scale of 0.5 inherited from 框 then gives 252.5 x 700, which shows that scale
  // is applied after layout.
  EXPECT_EQ(pictures[2].size, (engine::Vec2{252.5f, 700})) << "half the parent's width, 100 short, the parent's scale";
  EXPECT_TRUE(pictures[2].preserve_aspect);
  EXPECT_EQ(pictures[3].sprite, "art/图标");
  EXPECT_TRUE(pictures[3].native_size);
}

}  // namespace
