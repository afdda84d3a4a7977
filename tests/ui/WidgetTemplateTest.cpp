/*
 * Builds widgets from template text and checks what arrives in the world, then tests path lookup
 * and image fill on objects made directly. In the template tests, text goes through parse_template
 * and instantiate, and the resulting root reference is the starting point for find_path lookups.
 * The registry must hold the widget kinds before any text is parsed, because the parser consults
 * it for properties. Parse errors are rethrown as exceptions, so the tests for bad input can watch
 * both the message and the number of objects left in the world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "base/Error.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/TemplateParser.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WidgetKinds.h"
#include "tests/ui/UiFixture.h"

namespace {

using namespace engine;

// Every kind with the properties that matter, the way a settings panel writes them.
constexpr const char* kPanel = R"(object 设置
  rect stretch
  Image sprite=UI/设置/背景 color=#203040 type=filled fill_amount=0.25 fill_origin=right
  CanvasGroup alpha=0.5 interactable=false blocks_raycasts=false
  object 性别
    ToggleGroup allow_switch_off=true
    object 男
      Image
      Toggle is_on=true group=性别 graphic=Checkmark pressed_color=#808080
      object Checkmark
        Image raycast_target=false
  object 音乐音量条
    rect size=500,40
    Image
    Slider min=0 max=10 value=12 whole_numbers=true direction=right_to_left fill="Fill Area/Fill"
    object "Fill Area"
      rect stretch
      object Fill
        rect stretch
        Image
  object 礼包码输入框
    Image
    InputField text=abc text_component=Text placeholder=Placeholder character_limit=12
    object Text
      Text
    object Placeholder
      Text text=请输入
  object 列表
    Image
    ScrollView content=Viewport/物品列表 viewport=Viewport horizontal=true vertical=false scroll_sensitivity=30
    object Viewport
      rect stretch
      object 物品列表
        rect anchor_min=0,1 anchor_max=1,1 pivot=0.5,1
        VerticalLayoutGroup spacing=12 padding=10,20 child_alignment=top control_width=true expand_width=true
        ContentSizeFitter vertical=preferred
  object 网格
    GridLayoutGroup cell_size=200,260 spacing=16,8 constraint=columns constraint_count=5 start_corner=bottom_right start_axis=vertical
    LayoutElement ignore_layout=true preferred_height=120
  object 开始
    Image
    Button interactable=false disabled_color=#ff000080
    object 文本
      rect stretch
      Text text="开始\u3000修仙" font_size=56 bold=true align=bottom_right color=#ffd700 rich_text=false line_spacing=1.5 overflow=overflow
      Outline color=#000000 distance=3
)";

// Each test gets a new world, registry and picture, so object counts and registered kinds do not
// carry over from one test to the next.
struct TemplateFixture : ::testing::Test {
  World world;
  ComponentRegistry kinds;
  // The path is the key the lookup in SetUp compares against, and the size 1080 by 1920 is what
  // the native size test expects to find in size_delta.
  std::shared_ptr<const ImageAsset> background =
      std::make_shared<ImageAsset>("UI/设置/背景", "背景.svg", ImageFormat::Svg, 1080, 1920);

  void SetUp() override {
    // The picture lookup knows exactly one path and answers null for the rest; the UI/没有 case
    // relies on that null to get its "no picture" error. The lambda captures the fixture, which
    // owns the registry as well.
    register_widget_kinds(kinds, {[this](std::string_view path) -> std::shared_ptr<const ImageAsset> {
                            return path == background->path() ? background : nullptr;
                          }});
  }
  // Parsing reports failure through a Result, which is turned into base::DataError here so that
  // callers handle a single error type. The name given to the parser reappears in messages, as in
  // "UI/设置/设置:2:" for the second line of the text.
  ObjectRef build(std::string_view text) {
    base::Result<Template> t = parse_template(text, "UI/设置/设置", &kinds);
    if (!t) throw base::DataError(t.error());
    return instantiate(world, *t, kinds);
  }
  // Looks up a component by a path relative to root, where "." is root itself. The type must be
  // given explicitly since it cannot be deduced from the arguments.
  template <class T>
  T& get(ObjectRef root, std::string_view path) {
    SceneObject* o = find_path(*world.get(root), path);
    EXPECT_NE(o, nullptr) << path;
    T* t = o ? o->get_component<T>() : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return *t;
  }
};

TEST_F(TemplateFixture, EveryKindTakesItsProperties) {
  const ObjectRef root = build(kPanel);

  auto& image = get<Image>(root, ".");
  EXPECT_EQ(image.sprite(), background);
  EXPECT_EQ(image.color(), Color::rgba8(0x20, 0x30, 0x40));
  EXPECT_EQ(image.type(), ImageType::Filled);
  EXPECT_EQ(image.fill_origin(), FillOrigin::Right);
  // With fill_amount 0.25 the visible width is 0.25 × 400 = 100, starting at 400 - 100 = 300. The
  // texture range is cut in the same proportion, from 0.75 to 1, so the picture is uncovered
  // rather than squeezed.
  const ImageRegion region = image.region({0, 0, 400, 100});  // the right quarter shows
  EXPECT_FLOAT_EQ(region.rect.x, 300);
  EXPECT_FLOAT_EQ(region.rect.width, 100);
  EXPECT_FLOAT_EQ(region.u0, 0.75f);
  EXPECT_FLOAT_EQ(region.u1, 1);

  auto& group = get<CanvasGroup>(root, ".");
  EXPECT_FLOAT_EQ(group.alpha(), 0.5f);
  EXPECT_FALSE(group.interactable());
  EXPECT_FALSE(group.blocks_raycasts());

  auto& male = get<Toggle>(root, "性别/男");
  EXPECT_TRUE(male.is_on());
  // The toggle is a child of 性别, so the group name has to resolve to an object above it, while
  // graphic=Checkmark names one of its own children.
  EXPECT_EQ(male.group(), &get<ToggleGroup>(root, "性别"));
  EXPECT_TRUE(male.group()->allow_switch_off());
  EXPECT_EQ(male.graphic_object(), find_path(*world.get(root), "性别/男/Checkmark")->ref());
  EXPECT_EQ(male.colors().pressed, Color::rgba8(128, 128, 128));
  EXPECT_FALSE(get<Image>(root, "性别/男/Checkmark").raycast_target());

  auto& slider = get<Slider>(root, "音乐音量条");
  EXPECT_FLOAT_EQ(slider.value(), 10);  // clamped into the range once built
  EXPECT_TRUE(slider.whole_numbers());
  EXPECT_EQ(slider.direction(), SliderDirection::RightToLeft);
  EXPECT_EQ(slider.fill_object(), find_path(*world.get(root), "音乐音量条/Fill Area/Fill")->ref());

  auto& field = get<InputField>(root, "礼包码输入框");
  EXPECT_EQ(field.text(), "abc");
  EXPECT_EQ(field.character_limit(), 12);
  // The field's text is passed on to the Text object it names, and as that text is not empty the
  // placeholder stays hidden.
  EXPECT_EQ(get<Text>(root, "礼包码输入框/Text").text(), "abc");
  EXPECT_FALSE(get<Text>(root, "礼包码输入框/Placeholder").shown());

  auto& scroll = get<ScrollView>(root, "列表");
  EXPECT_EQ(scroll.content(), find_path(*world.get(root), "列表/Viewport/物品列表")->ref());
  EXPECT_EQ(scroll.viewport(), find_path(*world.get(root), "列表/Viewport")->ref());
  // The template puts no mask on Viewport, so this one must come from building the ScrollView that
  // names it.
  EXPECT_NE(find_path(*world.get(root), "列表/Viewport")->get_component<RectMask>(), nullptr);
  EXPECT_TRUE(scroll.horizontal());
  EXPECT_FALSE(scroll.vertical());
  EXPECT_FLOAT_EQ(scroll.scroll_sensitivity(), 30);

  auto& column = get<VerticalLayoutGroup>(root, "列表/Viewport/物品列表");
  EXPECT_FLOAT_EQ(column.spacing(), 12);
  // Two padding numbers are spread over four fields: the first fills the first pair, the second
  // the last pair.
  EXPECT_EQ(column.padding(), (Padding{10, 10, 20, 20}));
  EXPECT_EQ(column.child_alignment(), Alignment::Top);
  // Index 0 is the horizontal axis and 1 the vertical. Only control_width is written in the
  // template, so the vertical answer is the default, false.
  EXPECT_TRUE(column.control_size(0));
  EXPECT_FALSE(column.control_size(1));
  EXPECT_TRUE(column.force_expand(0));
  EXPECT_EQ(get<ContentSizeFitter>(root, "列表/Viewport/物品列表").fit(1), FitMode::PreferredSize);

  auto& grid = get<GridLayoutGroup>(root, "网格");
  EXPECT_EQ(grid.cell_size(), (Vec2{200, 260}));
  EXPECT_EQ(grid.spacing(), (Vec2{16, 8}));
  EXPECT_EQ(grid.constraint(), GridConstraint::FixedColumns);
  EXPECT_EQ(grid.constraint_count(), 5);
  EXPECT_EQ(grid.start_corner(), GridCorner::BottomRight);
  EXPECT_EQ(grid.start_axis(), GridAxis::Vertical);
  auto& element = get<LayoutElement>(root, "网格");
  EXPECT_TRUE(element.ignore_layout());
  EXPECT_FLOAT_EQ(element.sizes(1).preferred, 120);
  EXPECT_LT(element.sizes(0).preferred, 0);  // unset

  auto& start = get<Button>(root, "开始");
  EXPECT_FALSE(start.interactable());
  EXPECT_EQ(start.state(), SelectionState::Disabled);
  // The eight digit colour ends in alpha, 0x80 = 128. The button names no target in the template,
  // and the tint lands on the Image of the same object.
  EXPECT_EQ(get<Image>(root, "开始").tint(), Color::rgba8(255, 0, 0, 128));

  auto& label = get<Text>(root, "开始/文本");
  // The panel is a raw string, so the parser receives the escape as a backslash, a u and four
  // digits and must decode it itself; in the expected literal here the C++ compiler does that.
  EXPECT_EQ(label.text(), "开始\u3000修仙");
  EXPECT_EQ(label.font_size(), 56);
  EXPECT_TRUE(label.bold());
  EXPECT_EQ(label.alignment(), Alignment::BottomRight);
  // The single align value is split into one setting per axis in the style.
  EXPECT_EQ(label.style().horizontal, HorizontalAlign::Right);
  EXPECT_EQ(label.style().vertical, VerticalAlign::Bottom);
  EXPECT_EQ(label.color(), Color::rgba8(255, 215, 0));
  EXPECT_FALSE(label.rich_text());
  EXPECT_FLOAT_EQ(label.line_spacing(), 1.5f);
  EXPECT_EQ(label.overflow(), TextOverflow::Overflow);
  // ASSERT ends the test on null, which keeps the next line from dereferencing it.
  ASSERT_NE(label.outline(), nullptr);
  EXPECT_EQ(label.outline()->distance(), 3);
  EXPECT_EQ(label.style().outline, 3);
}

// Each faulty template must throw base::DataError with a telling message and leave the object
// count as it was.
TEST_F(TemplateFixture, BadValuesNameThePlaceAndLeaveNothingBehind) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Messages are matched as substrings, so a case may give just the part that matters. In the
  // ScrollView case the text calls the root a, yet the message says 设置, the last part of the
  // template name passed by build.
  const Case cases[] = {
      {"object a\n  Text colour=#fff\n", "UI/设置/设置:2: Text has no property \"colour\""},
      {"object a\n  Text align=middle\n", "UI/设置/设置:2:"},
      {"object a\n  Text font_size=0\n", "font size"},
      {"object a\n  Image sprite=UI/没有\n", "no picture at \"UI/没有\""},
      {"object a\n  CanvasGroup alpha=half\n", "expected a number"},
      {"object a\n  GridLayoutGroup constraint_count=0\n", "at least 1"},
      {"object a\n  ScrollView content=Viewport/Content\n", "ScrollView on \"设置\": content=\"Viewport/Content\" names no object"},
      {"object a\n  object b\n    Toggle group=性别\n", "names no ToggleGroup"},
      {"object a\n  VerticalLayoutGroup padding=1,2,3\n", "padding"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Counted anew for each case because all of them share one world.
    const size_t before = world.object_count();
    try {
      build(c.text);
      ADD_FAILURE() << "no error";
    } catch (const base::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(world.object_count(), before);
  }
}

TEST_F(TemplateFixture, NativeSizeFromTheSprite) {
  // The template stretches the object over its parent, but native_size=true brings anchor_max back
  // to anchor_min. With both anchors equal, size_delta is the whole size, here that of the
  // picture.
  const ObjectRef root = build("object 头像\n  rect anchor_min=0,0 anchor_max=1,1\n  Image sprite=UI/设置/背景 native_size=true\n");
  const LayoutRect& r = world.get(root)->rect();
  EXPECT_EQ(r.anchor_max, r.anchor_min);
  EXPECT_EQ(r.size_delta, (Vec2{1080, 1920}));
}

// Object names may themselves contain slashes, so a path cannot simply be split at each one; a
// name has to match in full, and "UI/首页" alone finds nothing.
TEST(ObjectPath, NamesWithSlashesIndicesAndSelf) {
  World world;
  SceneObject& root = engine::test::make(world, "root");
  SceneObject& panel = engine::test::make(world, "UI/首页/首页", root.ref());
  SceneObject& zero = engine::test::make(world, "0", panel.ref());
  SceneObject& area = engine::test::make(world, "翻牌区域", root.ref());
  // Takes index 0 among the two children called slot, so "#1" means the second and "#2" is past
  // the end.
  engine::test::make(world, "slot", area.ref());
  SceneObject& fifth = engine::test::make(world, "slot", area.ref());
  EXPECT_EQ(find_path(root, ""), &root);
  EXPECT_EQ(find_path(root, "."), &root);
  EXPECT_EQ(find_path(root, "UI/首页/首页"), &panel);
  EXPECT_EQ(find_path(root, "UI/首页/首页/0"), &zero);
  EXPECT_EQ(find_path(root, "翻牌区域/#1"), &fifth);
  EXPECT_EQ(find_path(root, "翻牌区域/#2"), nullptr);
  EXPECT_EQ(find_path(root, "UI/首页"), nullptr);
  EXPECT_EQ(find_path(root, "#x"), nullptr);
}

}  // namespace

namespace {

TEST(Image, FillAmountUncoversFromItsOrigin) {
  struct Case {
    float amount;
    engine::FillOrigin origin;
    float x, width, u0, u1;
  };
  // The expected numbers are for a rectangle 400 wide. Amounts outside 0 to 1 are clamped, 1.5 to
  // the full 400 and -2 to 0, and NaN counts as 0.
  const Case cases[] = {
      {0.25f, engine::FillOrigin::Left, 0, 100, 0, 0.25f},   {0.25f, engine::FillOrigin::Right, 300, 100, 0.75f, 1},
      {0, engine::FillOrigin::Left, 0, 0, 0, 0},             {1, engine::FillOrigin::Right, 0, 400, 0, 1},
      {1.5f, engine::FillOrigin::Left, 0, 400, 0, 1},        {-2, engine::FillOrigin::Left, 0, 0, 0, 0},
      {std::nanf(""), engine::FillOrigin::Left, 0, 0, 0, 0},
  };
  engine::World world;
  auto* image = engine::test::make(world, "鸿运进度条").add_component<engine::Image>();
  image->set_type(engine::ImageType::Filled);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    // One image serves all cases, so amount and origin are both set every round; otherwise an
    // origin from the previous case would remain.
    image->set_fill_amount(c.amount);
    image->set_fill_origin(c.origin);
    const engine::ImageRegion r = image->region({0, 0, 400, 30});
    EXPECT_FLOAT_EQ(r.rect.x, c.x);
    EXPECT_FLOAT_EQ(r.rect.width, c.width);
    EXPECT_FLOAT_EQ(r.rect.height, 30);
    EXPECT_FLOAT_EQ(r.u0, c.u0);
    EXPECT_FLOAT_EQ(r.u1, c.u1);
  }
  // A simple image shows all of its picture whatever the amount says.
  image->set_type(engine::ImageType::Simple);
  image->set_fill_amount(0.5f);
  // If the amount still applied, the width would be 0.5 × 400 = 200.
  EXPECT_FLOAT_EQ(image->region({0, 0, 400, 30}).rect.width, 400);
}

}  // namespace
