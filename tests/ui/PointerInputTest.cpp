#include "engine/ui/PointerInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/ui/UiFixture.h"

namespace {

using namespace engine;
using engine::test::expect_near;
using engine::test::make;
using engine::test::make_at;

struct InputFixture : ::testing::Test {
  World world;
  PointerInput input{world};
  std::vector<std::string> clicks;

  // A button with its image at `r`, recording its clicks by name.
  Button& button(const char* name, Rect r, ObjectRef parent = {}) {
    SceneObject& o = make_at(world, name, parent, r);
    o.add_component<Image>();
    auto* b = o.add_component<Button>();
    b->on_click().add([this, name] { clicks.push_back(name); });
    return *b;
  }
  void tap(Vec2 p) {
    input.press(p);
    input.release(p);
  }
};

TEST_F(InputFixture, APressReachesOnlyTheTopmostTarget) {
  Button& below = button("below", {100, 100, 200, 200});
  Button& above = button("above", {150, 150, 200, 200});  // later sibling: drawn over `below`
  tap({120, 120});
  tap({200, 200});
  tap({330, 330});
  tap({600, 600});  // nothing there
  EXPECT_EQ(clicks, (std::vector<std::string>{"below", "above", "above"}));
  EXPECT_EQ(input.handler_at({200, 200}), &above);
  EXPECT_EQ(input.raycast({600, 600}), ObjectRef{});

  // A child's graphic belongs to its button: pressing the label presses the button.
  SceneObject& label = make_at(world, "文本", below.object_ref(), {0, 0, 40, 40});
  label.add_component<Text>();
  EXPECT_EQ(input.handler_at({110, 110}), &below);
}

TEST_F(InputFixture, CoveredInactiveAndInertButtonsCannotBePressed) {
  struct Case {
    const char* what;
    void (*setup)(World&, SceneObject& button, SceneObject& cover);
    bool pressed;
  };
  const Case cases[] = {
      {"free", [](World&, SceneObject&, SceneObject& cover) { cover.set_active(false); }, true},
      {"covered by an image", [](World&, SceneObject&, SceneObject&) {}, false},
      {"covered by an image that is no raycast target",
       [](World&, SceneObject&, SceneObject& cover) { cover.get_component<Image>()->set_raycast_target(false); }, true},
      {"covered by a group that lets presses through",
       [](World&, SceneObject&, SceneObject& cover) { cover.add_component<CanvasGroup>()->set_blocks_raycasts(false); },
       true},
      {"covered by a transparent group that still blocks",
       [](World&, SceneObject&, SceneObject& cover) { cover.add_component<CanvasGroup>()->set_alpha(0); }, false},
      {"inactive parent",
       [](World& w, SceneObject& b, SceneObject& cover) {
         cover.set_active(false);
         b.parent_object()->set_active(false);
       },
       false},
      {"not interactable",
       [](World&, SceneObject& b, SceneObject& cover) {
         cover.set_active(false);
         b.get_component<Button>()->set_interactable(false);
       },
       false},
      {"under a group that is not interactable",
       [](World&, SceneObject& b, SceneObject& cover) {
         cover.set_active(false);
         b.parent_object()->add_component<CanvasGroup>()->set_interactable(false);
       },
       false},
      {"disabled component",
       [](World&, SceneObject& b, SceneObject& cover) {
         cover.set_active(false);
         b.get_component<Button>()->set_enabled(false);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    PointerInput in(w);
    int presses = 0;
    SceneObject& panel = make_at(w, "panel", {}, {0, 0, 1080, 1920});
    SceneObject& b = make_at(w, "开始", panel.ref(), {100, 100, 200, 100});
    b.add_component<Image>();
    b.add_component<Button>()->on_click().add([&] { ++presses; });
    SceneObject& cover = make_at(w, "cover", {}, {0, 0, 1080, 1920});
    cover.add_component<Image>();
    c.setup(w, b, cover);
    in.press({200, 150});
    in.release({200, 150});
    EXPECT_EQ(presses, c.pressed ? 1 : 0);
    EXPECT_EQ(in.press_point(*b.get_component<Button>()).has_value(), c.pressed);
  }
}

TEST_F(InputFixture, PressPointFindsAnUncoveredPartAndClicksOnTheRelease) {
  Button& b = button("翻牌", {100, 100, 300, 100});
  SceneObject& cover = make_at(world, "cover", {}, {200, 100, 100, 100});  // covers the middle
  cover.add_component<Image>();
  EXPECT_FALSE(input.pressable(b));
  SceneObject& part = make_at(world, "part", b.object_ref(), {0, 0, 80, 100});  // a visible graphic
  part.add_component<Image>();
  const std::optional<Vec2> at = input.press_point(b);
  ASSERT_TRUE(at.has_value());
  expect_near(*at, {140, 150});

  // Holding the button only shows it pressed; the click comes with the release.
  input.press(*at);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(b.state(), SelectionState::Pressed);
  input.move(*at + Vec2{6, -6});  // a finger's wobble is still a tap
  input.release(*at + Vec2{6, -6});
  EXPECT_EQ(b.state(), SelectionState::Normal);
  EXPECT_EQ(clicks, std::vector<std::string>{"翻牌"});
}

TEST_F(InputFixture, ATapActsOnlyWhenPressAndReleaseMeetOnOneTarget) {
  button("a", {0, 0, 100, 100});
  button("b", {100, 0, 100, 100});
  input.press({95, 50});  // on a, released on b, closer than the drag threshold
  input.release({104, 50});
  input.press({50, 50});  // moved away and back: that was a drag
  input.move({50, 300});
  input.move({50, 50});
  input.release({50, 50});
  input.press({50, 50});  // released far away with no move in between
  input.release({50, 400});
  EXPECT_TRUE(clicks.empty());
  input.press({150, 50});
  input.release({150, 50});
  EXPECT_EQ(clicks, std::vector<std::string>{"b"});
  // A lost pointer ends the press without a click.
  input.press({150, 50});
  input.cancel();
  EXPECT_FALSE(input.held());
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(InputFixture, NothingPendingDestructionActsAndTheKeyboardSharesTheCheck) {
  SceneObject& panel = make_at(world, "UI/首页/开局", {}, {0, 0, 1080, 1920});
  panel.add_component<Image>();
  Button& start = button("开始", {100, 100, 200, 100}, panel.ref());
  // The first tap closes the panel; a second tap in the same frame finds it going.
  start.on_click().add([&] { world.destroy(panel.ref()); });
  tap({200, 150});
  tap({200, 150});
  EXPECT_EQ(clicks, std::vector<std::string>{"开始"});
  EXPECT_EQ(input.handler_at({200, 150}), nullptr);
  EXPECT_FALSE(input.pressable(start));
  EXPECT_FALSE(input.activate(start));  // what the keyboard's Enter calls

  // Held when its panel began to close: the release does nothing either.
  World w;
  PointerInput in(w);
  SceneObject& card = make_at(w, "普通牌子", {}, {0, 0, 100, 100});
  card.add_component<Image>();
  int taps = 0;
  auto* b = card.add_component<Button>();
  b->on_click().add([&] { ++taps; });
  in.press({50, 50});
  w.destroy(card.ref());
  in.release({50, 50});
  EXPECT_EQ(taps, 0);
  w.run_destruction();
}

TEST_F(InputFixture, ADragOverButtonsInAListScrollsAndPressesNothing) {
  SceneObject& view = make_at(world, "物品列表", {}, {0, 0, 400, 300});
  view.add_component<Image>();
  SceneObject& content = make(world, "content", view.ref(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 900}});
  auto* scroll = view.add_component<ScrollView>();
  scroll->set_content(content.ref());
  Button& buy = button("购买", {0, 700, 400, 200}, content.ref());  // on screen at y 100..300
  std::vector<Vec2> heard;
  scroll->on_value_changed().add([&](Vec2 v) { heard.push_back(v); });

  input.press({200, 150});
  input.move({200, 155});  // within the threshold: still a press of the button
  EXPECT_EQ(buy.state(), SelectionState::Pressed);
  EXPECT_FLOAT_EQ(content.rect().anchored_position.y, 0);
  input.move({200, 250});  // past it: the list takes over, from where the press began
  EXPECT_EQ(buy.state(), SelectionState::Normal);
  EXPECT_TRUE(input.dragging());
  EXPECT_FLOAT_EQ(content.rect().anchored_position.y, 100);
  input.move({200, 200});
  input.release({200, 200});  // released over the button: it still does nothing
  EXPECT_FLOAT_EQ(content.rect().anchored_position.y, 50);
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(heard.empty());
  EXPECT_FALSE(scroll->dragging());

  // A drag over a button outside any list clicks nothing either.
  button("离开", {600, 0, 200, 100});
  input.press({700, 50});
  input.move({700, 90});
  input.release({700, 50});
  EXPECT_TRUE(clicks.empty());
  tap({200, 200});
  EXPECT_EQ(clicks, std::vector<std::string>{"购买"});
}

TEST_F(InputFixture, OnePointerAtATime) {
  button("a", {0, 0, 100, 100});
  button("b", {200, 0, 100, 100});
  input.press({50, 50}, 1);
  input.press({250, 50}, 2);  // a second finger while the first is down
  input.release({250, 50}, 2);
  input.release({50, 50}, 1);
  input.press({250, 50}, 2);
  input.release({250, 50}, 2);
  EXPECT_EQ(clicks, (std::vector<std::string>{"a", "b"}));
}

TEST_F(InputFixture, ButtonsOutsideAScrollViewportCannotBePressed) {
  SceneObject& view = make_at(world, "列表", {}, {0, 0, 400, 200});
  view.add_component<Image>();
  SceneObject& content = make_at(world, "content", view.ref(), {0, -400, 400, 600});
  auto* scroll = view.add_component<ScrollView>();
  scroll->set_content(content.ref());
  button("shown", {0, 500, 400, 100}, content.ref());   // on screen at y 100..200
  button("hidden", {0, 100, 400, 100}, content.ref());  // y -300..-200: below the viewport
  button("beside", {0, 250, 400, 100}, {});             // not in the list at all, y 250..350
  tap({200, 150});
  EXPECT_EQ(clicks, std::vector<std::string>{"shown"});
  // Pressing the hidden button's place on screen hits what is there instead, and inside the
  // view, at the hidden button's own coordinates, nothing of it shows.
  EXPECT_FALSE(input.pressable(*world.get(content.child(1)->ref())->get_component<Button>()));
}

TEST_F(InputFixture, ErrorsInListenersAreReportedWithTheButtonsName) {
  std::vector<std::string> reports;
  world.set_error_handler([&](std::exception_ptr, const std::string& context) { reports.push_back(context); });
  Button& b = button("探索", {0, 0, 100, 100});
  b.on_click().add([] { throw std::runtime_error("bad table"); });
  tap({50, 50});
  EXPECT_EQ(reports, std::vector<std::string>{"press on 探索"});
  EXPECT_EQ(clicks, std::vector<std::string>{"探索"});  // the listener before it ran
  EXPECT_FALSE(input.held());
}

TEST_F(InputFixture, ListenersMayRemoveThemselvesAndAddOthersWhileAClickIsDelivered) {
  Button& b = button("b", {0, 0, 100, 100});
  int once = 0, later = 0;
  ListenerId self = 0;
  self = b.on_click().add([&] {
    ++once;
    b.on_click().remove(self);
    b.on_click().add([&] { ++later; });
  });
  tap({50, 50});
  EXPECT_EQ(once, 1);
  EXPECT_EQ(later, 0);  // added during the click: hears the next one
  tap({50, 50});
  EXPECT_EQ(once, 1);
  EXPECT_EQ(later, 1);
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(InputFixture, SliderFollowsThePressAndTheDrag) {
  SceneObject& track = make_at(world, "音乐音量条", {}, {100, 100, 500, 40});
  track.add_component<Image>();
  auto* slider = track.add_component<Slider>();
  SceneObject& fill = make(world, "Fill", track.ref(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  fill.add_component<Image>();
  slider->set_fill_object(fill.ref());
  slider->set_range(0, 10);
  std::vector<float> heard;
  slider->on_value_changed().add([&](float v) { heard.push_back(v); });

  tap({225, 120});  // a quarter of the way, set on the release
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  EXPECT_FLOAT_EQ(fill.rect().anchor_max.x, 0.25f);
  input.press({225, 120});
  input.move({230, 120});  // within the threshold: nothing moves yet
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  input.move({475, 300});  // dragging off the track keeps following along x
  EXPECT_FLOAT_EQ(slider->value(), 7.5f);
  input.move({900, 120});  // past the end: clamped
  EXPECT_FLOAT_EQ(slider->value(), 10);
  input.release({900, 120});
  input.move({100, 120});  // no press: nothing
  EXPECT_FLOAT_EQ(slider->value(), 10);
  EXPECT_EQ(heard, (std::vector<float>{2.5f, 7.5f, 10}));

  slider->set_whole_numbers(true);
  slider->set_value(3.6f);
  EXPECT_FLOAT_EQ(slider->value(), 4);
  slider->set_value_without_notify(1);
  slider->set_value(1);  // unchanged: not heard
  EXPECT_EQ(heard, (std::vector<float>{2.5f, 7.5f, 10, 4}));
}

TEST_F(InputFixture, ScrollViewDragsAndWheelsWithinItsLimits) {
  SceneObject& view = make_at(world, "列表", {}, {0, 0, 400, 300});
  view.add_component<Image>();
  SceneObject& content = make(world, "content", view.ref(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 900}});
  auto* scroll = view.add_component<ScrollView>();
  scroll->set_content(content.ref());
  EXPECT_NE(find_widget<RectMask>(view), nullptr);  // the viewport clips
  expect_near(scroll->normalized_position(), {0, 1});

  input.press({200, 100});
  input.move({200, 400});  // drag up by 300: content moves up
  EXPECT_FLOAT_EQ(content.rect().anchored_position.y, 300);
  EXPECT_NEAR(scroll->normalized_position().y, 0.5f, 1e-5);
  input.move({200, 2000});  // far past the end: the bottom of the content meets the view's
  EXPECT_FLOAT_EQ(content.rect().anchored_position.y, 600);
  EXPECT_FLOAT_EQ(scroll->normalized_position().y, 0);
  input.release({200, 2000});

  input.wheel({200, 150}, {0, 1});  // wheel away: shows what is above
  EXPECT_FLOAT_EQ(content.rect().anchored_position.y, 600 - scroll->scroll_sensitivity());
  input.wheel({200, 150}, {0, 100});
  EXPECT_FLOAT_EQ(content.rect().anchored_position.y, 0);
  input.wheel({700, 150}, {0, -5});  // not over the view
  EXPECT_FLOAT_EQ(content.rect().anchored_position.y, 0);

  scroll->set_normalized_position({0, 0.25f});
  EXPECT_FLOAT_EQ(content.rect().anchored_position.y, 450);
  scroll->set_normalized_position({0, 7});  // clamped
  EXPECT_FLOAT_EQ(content.rect().anchored_position.y, 0);
}

TEST_F(InputFixture, TogglesOfAGroupExcludeEachOther) {
  SceneObject& panel = make_at(world, "panel", {}, {0, 0, 1080, 1920});
  auto* group = panel.add_component<ToggleGroup>();
  auto make_toggle = [&](const char* name, Rect r) -> Toggle& {
    SceneObject& o = make_at(world, name, panel.ref(), r);
    o.add_component<Image>();
    SceneObject& mark = make_at(world, "Checkmark", o.ref(), {0, 0, 20, 20});
    mark.add_component<Image>();
    auto* t = o.add_component<Toggle>();
    t->set_graphic_object(mark.ref());
    t->set_group(group);
    return *t;
  };
  Toggle& male = make_toggle("男", {0, 0, 100, 100});
  Toggle& female = make_toggle("女", {200, 0, 100, 100});
  std::vector<std::string> heard;
  male.on_value_changed().add([&](bool on) { heard.push_back(on ? "男 on" : "男 off"); });
  female.on_value_changed().add([&](bool on) { heard.push_back(on ? "女 on" : "女 off"); });

  input.press({50, 50});
  EXPECT_TRUE(heard.empty());  // a toggle flips on the release
  input.release({50, 50});
  tap({250, 50});
  tap({250, 50});  // the last one on stays on
  EXPECT_EQ(heard, (std::vector<std::string>{"男 on", "男 off", "女 on"}));
  EXPECT_FALSE(male.is_on());
  EXPECT_TRUE(female.is_on());
  EXPECT_FALSE(world.get(male.graphic_object())->get_component<Image>()->shown());
  EXPECT_TRUE(world.get(female.graphic_object())->get_component<Image>()->shown());

  group->set_allow_switch_off(true);
  tap({250, 50});
  EXPECT_FALSE(female.is_on());
}

struct RecordingSink : TextInputSink {
  std::vector<std::string> calls;
  void start_text_input(Rect) override { calls.push_back("start"); }
  void stop_text_input() override { calls.push_back("stop"); }
};

TEST_F(InputFixture, InputFieldTakesTypingWhileFocused) {
  RecordingSink sink;
  input.set_text_input_sink(&sink);
  SceneObject& o = make_at(world, "礼包码输入框", {}, {0, 0, 400, 80});
  o.add_component<Image>();
  SceneObject& shown = make_at(world, "Text", o.ref(), {0, 0, 400, 80});
  auto* shown_text = shown.add_component<Text>();
  SceneObject& hint = make_at(world, "Placeholder", o.ref(), {0, 0, 400, 80});
  hint.add_component<Text>()->set_text("请输入礼包码");
  auto* field = o.add_component<InputField>();
  field->set_text_component_object(shown.ref());
  field->set_placeholder_object(hint.ref());
  field->set_character_limit(4);
  std::vector<std::string> ended;
  field->on_end_edit().add([&](const std::string& s) { ended.push_back(s); });
  EXPECT_TRUE(hint.get_component<Text>()->shown());

  input.text_input("x");  // not focused yet: ignored
  tap({100, 40});
  EXPECT_TRUE(field->focused());
  input.text_composition("li");
  EXPECT_EQ(shown_text->text(), "li");
  EXPECT_FALSE(hint.get_component<Text>()->shown());
  input.text_input("礼包\x01");  // the composition commits; control characters are dropped
  input.text_input("ab<c");     // three more fit the limit of four
  EXPECT_EQ(field->text(), "礼包ab");
  input.edit_key(EditKey::Left);
  input.edit_key(EditKey::Left);
  input.edit_key(EditKey::Backspace);  // removes 包 whole
  EXPECT_EQ(field->text(), "礼ab");
  EXPECT_FALSE(shown_text->rich_text());  // typed markup shows as typed

  tap({700, 700});  // elsewhere: editing ends
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(ended, std::vector<std::string>{"礼ab"});
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"start", "stop"}));

  // Code may put a longer message in; the limit is for typing.
  field->set_text("请输入正确的礼包码");
  EXPECT_EQ(shown_text->text(), "请输入正确的礼包码");
  tap({100, 40});
  input.edit_key(EditKey::Return);  // single line: Return ends editing
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(ended.back(), "请输入正确的礼包码");
}

TEST_F(InputFixture, SelectAllMakesTheNextEditReplaceTheWholeText) {
  SceneObject& o = make_at(world, "礼包码输入框", {}, {0, 0, 400, 80});
  o.add_component<Image>();
  auto* field = o.add_component<InputField>();
  field->set_text("请输入正确的礼包码");
  tap({100, 40});
  ASSERT_TRUE(field->focused());
  EXPECT_FALSE(field->has_selection()) << "focusing puts the caret at the end, nothing selected";

  struct Case {
    const char* what;
    std::vector<EditKey> keys;
    const char* typed;  // nullptr: nothing typed after the keys
    const char* after;
  };
  const Case cases[] = {
      {"typing replaces the selection", {EditKey::SelectAll}, "kwpt351", "kwpt351"},
      {"Backspace removes it", {EditKey::SelectAll, EditKey::Backspace}, nullptr, ""},
      {"Delete removes it", {EditKey::SelectAll, EditKey::Delete}, nullptr, ""},
      {"control characters alone still replace it", {EditKey::SelectAll}, "\x01\x7f", ""},
      {"Left ends it at its start", {EditKey::SelectAll, EditKey::Left}, "x", "x请输入正确的礼包码"},
      {"Right ends it at its end", {EditKey::SelectAll, EditKey::Right}, "x", "请输入正确的礼包码x"},
      {"End, then Backspace takes the last character", {EditKey::SelectAll, EditKey::End, EditKey::Backspace}, nullptr,
       "请输入正确的礼包"},
      {"Home, then Delete takes the first", {EditKey::SelectAll, EditKey::Home, EditKey::Delete}, nullptr,
       "输入正确的礼包码"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    field->set_text("请输入正确的礼包码");
    for (EditKey k : c.keys) input.edit_key(k);
    if (c.typed) input.text_input(c.typed);
    EXPECT_EQ(field->text(), c.after);
    EXPECT_FALSE(field->has_selection());
  }

  field->set_text("");
  input.edit_key(EditKey::SelectAll);
  EXPECT_FALSE(field->has_selection()) << "an empty text has nothing to select";

  // The input method composing over a selection replaces it too.
  field->set_text("abc");
  input.edit_key(EditKey::SelectAll);
  EXPECT_EQ(field->selection_start(), 0u);
  EXPECT_EQ(field->selection_end(), 3u);
  input.text_composition("li");
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(field->display_text(), "li");
  input.text_input("礼");
  EXPECT_EQ(field->text(), "礼");
}

TEST_F(InputFixture, PressedAndDisabledLooksTintTheTargetGraphic) {
  Button& b = button("b", {0, 0, 100, 100});
  Graphic* g = b.target_graphic();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->tint(), b.colors().normal);
  input.press({50, 50});
  EXPECT_EQ(g->tint(), b.colors().pressed);
  input.release({50, 50});
  EXPECT_EQ(g->tint(), b.colors().normal);

  // A canvas group above turns the look to disabled once the layout pass has run.
  b.object().set_parent(make_at(world, "group", {}, {0, 0, 1080, 1920}).ref());
  auto* group = b.object().parent_object()->add_component<CanvasGroup>();
  group->set_interactable(false);
  LayoutPass pass;
  pass.run(world);
  EXPECT_EQ(b.state(), SelectionState::Disabled);
  EXPECT_EQ(g->tint(), b.colors().disabled);
  group->set_interactable(true);
  pass.run(world);
  EXPECT_EQ(g->tint(), b.colors().normal);
}

}  // namespace
