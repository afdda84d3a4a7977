/*
 * Builds SDL events by hand and feeds them to the input code against a laid-out scene, then checks
 * what the widgets and the keyboard state make of them. Small helpers fill in one event each, and
 * the fixture passes them on with the same keyboard and pointer, so a press, a focus or a
 * selection carries over to later events of a test. Each test first calls begin with a letterbox,
 * window pixel size and density, since positions are converted through these. Window y runs down
 * and layout y runs up, hence the many "1920 - y" values.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "RenderFixture.h"
#include "engine/runtime/Keyboard.h"
#include "engine/sdl/SdlInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

namespace engine::test {
namespace {

// A button (x 100…400, y 200…300 in layout space), a list to scroll and a text field.
constexpr const char* kScene = R"(object 根
  rect stretch
  object 按钮
    rect anchor=0,0 pivot=0,0 pos=100,200 size=300,100
    Image color=#ff0000
    Button
  object 列表
    rect anchor=0,0 pivot=0,0 pos=500,200 size=300,300
    Image color=#202020
    ScrollView content=内容 vertical=true
    object 内容
      rect anchor=0,1 pivot=0,1 pos=0,0 size=300,900
  object 滑条
    rect anchor=0,0 pivot=0,0 pos=100,600 size=400,40
    Image color=#404040
    Slider value=0
  object 输入
    rect anchor=0,0 pivot=0,0 pos=100,1000 size=600,100
    Image color=#ffffff
    InputField text_component=文字
    object 文字
      rect stretch
      Text font_size=40 color=#000000
)";

SDL_Event mouse_button(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e;
  // Fields the helper does not set must read as zero, as SDL_Event is a union that starts out
  // uninitialised.
  std::memset(&e, 0, sizeof e);
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event finger(Uint32 type, float x, float y) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  // Down and up share one id, so they belong to the same finger. x and y are fractions of the
  // window, 0 to 1, not pixels.
  e.tfinger.fingerId = 7;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  e.key.keysym.sym = code;
  return e;
}

SDL_Event text(Uint32 type, const char* utf8) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  // Copying at most size - 1 bytes into the zeroed event keeps the terminating zero, whatever the
  // length of the text.
  std::strncpy(type == SDL_TEXTINPUT ? e.text.text : e.edit.text, utf8, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
  return e;
}

class SdlInputTest : public RenderFixture {
 protected:
  void SetUp() override {
    root = build(kScene);
    pointer.set_text_input_sink(&input);
    button = find(root, "按钮").get_component<Button>();
    button->on_click().add([this] { ++clicks; });
  }
  void TearDown() override {
    // The pointer is declared before the input and so outlives it; the sink is detached while both
    // still exist. SDL's text input state is global and would otherwise carry over into the next
    // test.
    pointer.set_text_input_sink(nullptr);
    SDL_StopTextInput();
  }
  void send(const SDL_Event& e) { input.handle(e, keyboard, pointer); }

  ObjectRef root;
  PointerInput pointer{world};
  SdlInput input;
  Keyboard keyboard;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(SdlInputTest, PressesMapThroughTheLetterboxAtAnyPixelDensity) {
  // A 1000 × 960 window of plain pixels: half scale, bars of 230 on either side. The button's
  // centre (250, 250) is at window (355, 835).
  input.begin(Letterbox::fit(1000, 960), 1000, 960, 1.0f);
  // x: (355 - 230) / 0.5 = 250; y, flipped: (960 - 835) / 0.5 = 250.
  EXPECT_EQ(input.to_layout(355, 835), (Vec2{250, 250}));
  send(mouse_button(SDL_MOUSEBUTTONDOWN, 355, 835));
  send(mouse_button(SDL_MOUSEBUTTONUP, 355, 835));
  EXPECT_EQ(clicks, 1);
  // The button's edges: just inside and just outside its left end (layout x 100 = window 280).
  send(mouse_button(SDL_MOUSEBUTTONDOWN, 281, 835));
  send(mouse_button(SDL_MOUSEBUTTONUP, 281, 835));
  send(mouse_button(SDL_MOUSEBUTTONDOWN, 279, 835));
  send(mouse_button(SDL_MOUSEBUTTONUP, 279, 835));
  // Window 281 is layout 102 and counts; 279 is layout 98 and does not, so the two presses add one
  // click.
  EXPECT_EQ(clicks, 2);
  // A press on the bar reaches nothing.
  send(mouse_button(SDL_MOUSEBUTTONDOWN, 100, 835));
  send(mouse_button(SDL_MOUSEBUTTONUP, 100, 835));
  EXPECT_EQ(clicks, 2);

  // The same window on a display with two pixels a point: 2000 × 1920 pixels, scale 1, bars
  // of 460 pixels (230 points). The window coordinates of the button stay the same.
  input.begin(Letterbox::fit(2000, 1920), 2000, 1920, 2.0f);
  // Points become pixels first: 355 × 2 - 460 = 250 across and 1920 - 835 × 2 = 250 up.
  EXPECT_EQ(input.to_layout(355, 835), (Vec2{250, 250}));
  send(mouse_button(SDL_MOUSEBUTTONDOWN, 355, 835));
  send(mouse_button(SDL_MOUSEBUTTONUP, 355, 835));
  EXPECT_EQ(clicks, 3);
}

TEST_F(SdlInputTest, ATouchIsOnePressEvenWithTheMouseEventsSdlMakesUpForIt) {
  input.begin(Letterbox::fit(1000, 960), 1000, 960, 1.0f);
  send(finger(SDL_FINGERDOWN, 355.0f / 1000, 835.0f / 960));
  // The made-up pair arrives between the finger's down and up at the same place, so counting both
  // sources would give two clicks.
  send(mouse_button(SDL_MOUSEBUTTONDOWN, 355, 835, SDL_TOUCH_MOUSEID));
  send(mouse_button(SDL_MOUSEBUTTONUP, 355, 835, SDL_TOUCH_MOUSEID));
  send(finger(SDL_FINGERUP, 355.0f / 1000, 835.0f / 960));
  EXPECT_EQ(clicks, 1);
}

TEST_F(SdlInputTest, ADragWithTheButtonHeldMovesTheSlider) {
  input.begin(Letterbox::fit(1080, 1920), 1080, 1920, 1.0f);
  auto* slider = find(root, "滑条").get_component<Slider>();
  SDL_Event motion;
  std::memset(&motion, 0, sizeof motion);
  motion.type = SDL_MOUSEMOTION;
  // The event's own button state stays zero, so only the press sent before the second motion makes
  // it a drag. The track runs from x 100 to 500: (400 - 100) / 400 = 0.75.
  motion.motion.x = 400;
  motion.motion.y = 1920 - 620;
  send(motion);
  EXPECT_EQ(slider->value(), 0) << "moving without a press drags nothing";
  send(mouse_button(SDL_MOUSEBUTTONDOWN, 100, 1920 - 620));
  send(motion);
  EXPECT_NEAR(slider->value(), 0.75f, 0.01f) << "dragged to three quarters of the track";
  send(mouse_button(SDL_MOUSEBUTTONUP, 400, 1920 - 620));
}

TEST_F(SdlInputTest, WheelScrollsTheListUnderThePointer) {
  input.begin(Letterbox::fit(1080, 1920), 1080, 1920, 1.0f);
  auto* list = find(root, "列表").get_component<ScrollView>();
  // The starting position is read from a laid-out list, whose content is 900 tall in a view of 300
  // and so has room to scroll.
  layout.run(world);
  const Vec2 before = list->normalized_position();
  SDL_Event wheel;
  std::memset(&wheel, 0, sizeof wheel);
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.mouseX = 650;         // layout (650, 350): inside the list
  wheel.wheel.mouseY = 1920 - 350;
  // The whole-step field wheel.y stays zero, so the movement has to come from preciseY.
  wheel.wheel.preciseY = -2;        // towards the player: further down the list
  send(wheel);
  EXPECT_LT(list->normalized_position().y, before.y);
}

TEST_F(SdlInputTest, KeysHaveAStateAndTextReachesOnlyAFocusedField) {
  input.begin(Letterbox::fit(1080, 1920), 1080, 1920, 1.0f);
  send(key(SDL_KEYDOWN, SDLK_a));
  EXPECT_TRUE(keyboard.held(Key::A));
  EXPECT_TRUE(keyboard.went_down(Key::A));
  send(key(SDL_KEYUP, SDLK_a));
  EXPECT_FALSE(keyboard.held(Key::A));

  auto* field = find(root, "输入").get_component<InputField>();
  send(text(SDL_TEXTINPUT, "灵"));
  EXPECT_EQ(field->text(), "") << "no field has the focus";
  EXPECT_FALSE(input.text_input_on());

  // Layout (200, 1050) lies inside the field, which spans x 100…700 and y 1000…1100.
  send(mouse_button(SDL_MOUSEBUTTONDOWN, 200, 1920 - 1050));
  send(mouse_button(SDL_MOUSEBUTTONUP, 200, 1920 - 1050));
  EXPECT_TRUE(input.text_input_on()) << "a focused field turns text input on";
  send(text(SDL_TEXTEDITING, "ling"));
  EXPECT_EQ(field->display_text(), "ling") << "the composition shows in the field";
  send(text(SDL_TEXTINPUT, "灵石"));
  // The committed text takes the place of the composition "ling" instead of following it.
  EXPECT_EQ(field->text(), "灵石");
  send(key(SDL_KEYDOWN, SDLK_BACKSPACE));
  // Backspace removes a whole character, here three bytes of UTF-8.
  EXPECT_EQ(field->text(), "灵");

  // Ctrl+A selects everything, so that what comes next replaces it: typed text, or a paste.
  SDL_Event select_all = key(SDL_KEYDOWN, SDLK_a);
  // Ctrl is read from the event's modifiers, as no Ctrl key event is sent; the paste below uses
  // the right-hand one.
  select_all.key.keysym.mod = KMOD_LCTRL;
  send(select_all);
  EXPECT_TRUE(field->has_selection());
  send(text(SDL_TEXTINPUT, "kwpt"));
  EXPECT_EQ(field->text(), "kwpt");
  // Setting the clipboard can fail, depending on the video driver; the paste is then skipped and
  // the field still holds "kwpt".
  const bool clipboard = SDL_SetClipboardText("kwpt352 \x01") == 0;
  if (clipboard) {
    send(select_all);
    SDL_Event paste = key(SDL_KEYDOWN, SDLK_v);
    paste.key.keysym.mod = KMOD_RCTRL;
    send(paste);
    EXPECT_EQ(field->text(), "kwpt352 ") << "the paste replaces the selection; control characters are dropped";
  }
  for (SDL_Keycode k : {SDLK_HOME, SDLK_DELETE, SDLK_END, SDLK_LEFT, SDLK_BACKSPACE})
    send(key(SDL_KEYDOWN, k));
  // From "kwpt352 ": Delete at the start takes the k, Left from the end steps before the space,
  // and Backspace takes the 2. From "kwpt" the same keys take the k and the p.
  EXPECT_EQ(field->text(), clipboard ? "wpt35 " : "wt") << "Home, Delete, End, Left, Backspace";
  send(key(SDL_KEYDOWN, SDLK_RETURN));
  EXPECT_FALSE(input.text_input_on()) << "Return ends editing and text input";
  const std::string kept = field->text();
  send(text(SDL_TEXTINPUT, "x"));
  EXPECT_EQ(field->text(), kept);
}

}  // namespace
}  // namespace engine::test
