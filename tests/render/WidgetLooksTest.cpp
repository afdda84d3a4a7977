#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine::test {
namespace {

// White widgets on black: a button, a toggle with its mark, a slider with its fill, and an
// empty text field, each at a known place (pixels from the top left given beside them).
constexpr const char* kScene = R"(object 根
  rect stretch
  object 按钮
    rect anchor=0,0 pivot=0,0 pos=100,1620 size=200,100
    Image color=#ffffff
    Button
  object 开关
    rect anchor=0,0 pivot=0,0 pos=400,1620 size=100,100
    Image color=#404040
    Toggle graphic=勾 is_on=true
    object 勾
      rect anchor=0,0 pivot=0,0 pos=25,25 size=50,50
      Image color=#00ff00
  object 滑条
    rect anchor=0,0 pivot=0,0 pos=100,1400 size=400,40
    Image color=#404040
    Slider fill=填充区/填充 value=0.5
    object 填充区
      rect stretch
      object 填充
        rect stretch
        Image color=#ffffff
  object 输入
    rect anchor=0,0 pivot=0,0 pos=100,1100 size=600,100
    Image color=#202020
    InputField text_component=文字
    object 文字
      rect stretch
      Text font_size=60 color=#ffffff align=left
)";

class WidgetLooksTest : public RenderFixture {
 protected:
  void SetUp() override { root = build(kScene); }
  ObjectRef root;
  PointerInput pointer{world};
};

TEST_F(WidgetLooksTest, PressedAndDisabledButtonsLookIt) {
  auto* button = find(root, "按钮").get_component<Button>();
  const Pixel normal = draw().pixel(200, 250);
  pointer.press({200, 1670});
  const Pixel pressed = draw().pixel(200, 250);
  pointer.release({200, 1670});
  button->set_interactable(false);
  layout.run(world);
  const Pixel disabled = draw().pixel(200, 250);
  EXPECT_TRUE(near(normal, 255, 255, 255)) << normal;
  EXPECT_LT(pressed.r, 230) << "pressed is darker: " << pressed;
  EXPECT_LT(disabled.r, 160) << "disabled is dim: " << disabled;
  EXPECT_NE(pressed, disabled);
}

TEST_F(WidgetLooksTest, ToggleMarkAndSliderFillFollowTheirValues) {
  auto* toggle = find(root, "开关").get_component<Toggle>();
  auto* slider = find(root, "滑条").get_component<Slider>();
  // The mark is x 425…475 from the left, y 225…275 from the top; the fill runs from x 100.
  EXPECT_TRUE(near(draw().pixel(450, 250), 0, 255, 0));
  EXPECT_TRUE(near(draw().pixel(290, 500), 255, 255, 255)) << "half the slider";
  EXPECT_TRUE(near(draw().pixel(310, 500), 0x40, 0x40, 0x40));
  toggle->set_is_on(false);
  slider->set_value(0.25f);
  const OffscreenCanvas& c = draw();
  EXPECT_TRUE(near(c.pixel(450, 250), 0x40, 0x40, 0x40)) << "mark hidden: " << c.pixel(450, 250);
  EXPECT_TRUE(near(c.pixel(190, 500), 255, 255, 255));
  EXPECT_TRUE(near(c.pixel(210, 500), 0x40, 0x40, 0x40));
}

TEST_F(WidgetLooksTest, AFocusedFieldShowsItsCaretAndUnderlinesTheComposition) {
  // The field's box is x 100…700, y 720…820 from the top.
  auto bright_columns = [](const OffscreenCanvas& c, int x0, int x1) {
    int columns = 0;
    for (int x = x0; x < x1; ++x)
      for (int y = 720; y < 820; ++y)
        if (c.pixel(x, y).r > 200) {
          ++columns;
          break;
        }
    return columns;
  };
  EXPECT_EQ(bright_columns(draw(), 100, 700), 0) << "unfocused and empty: nothing";
  pointer.press({300, 1150});
  pointer.release({300, 1150});
  auto* field = find(root, "输入").get_component<InputField>();
  ASSERT_TRUE(field->focused());
  const int caret = bright_columns(draw(), 100, 700);
  EXPECT_GE(caret, 2);
  EXPECT_LE(caret, 6) << "a thin caret at the start";
  EXPECT_GT(bright_columns(draw(), 100, 106), 0);
  pointer.text_composition("lingshi");
  // The composition is shown as text with a line under it from its start to the caret.
  const OffscreenCanvas& c = draw();
  int underline = 0;
  for (int x = 100; x < 700; ++x)
    for (int y = 800; y < 820; ++y)
      if (c.pixel(x, y).r > 200) {
        ++underline;
        break;
      }
  EXPECT_GT(underline, 100) << "the composition is underlined";
}

}  // namespace
}  // namespace engine::test
