// The pointer and the keyboard's text, delivered to widgets, with the gestures of a phone's UI.
// A press goes to the topmost raycast target under it (in draw order; a canvas group that does
// not block raycasts, an inactive object, a graphic that is no raycast target or a mask that
// cuts it away lets the press pass to what lies below), then up from that graphic to the first
// interactive widget, which only shows itself pressed. The widget acts on the release, and only
// when the release is over the same widget and the pointer never moved more than
// kDragThreshold design pixels from where it went down: a button clicks, a toggle flips, a
// slider jumps to the point, an input field takes the focus. A press that moves further becomes
// a drag: of the widget itself if it follows drags (a slider, a scroll view), else of the
// scroll view around it, and nothing acts. An object pending destruction (a closing panel, a
// card being replaced) still stops the press, but it and everything on it acts on nothing, so
// two taps in one frame cannot both reach a screen the first one has closed. One action per
// press; activate() is the single click path, which the keyboard's focus ring uses too. The
// wheel goes to the scroll view under the pointer. One pointer at a time: a second finger is
// ignored until the first lifts.
//
// Positions are in layout space (design pixels, y up; from_top_left converts window
// coordinates). Everything runs on the main thread in the input phase; an error escaping a
// handler is reported to the world's error handler with the object's name.
//
//   engine::PointerInput input(world);
//   input.press(p); input.release(p);                 // a tap
//   if (auto at = input.press_point(*button)) ...     // where a press would reach it
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Interactive.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/WidgetWalker.h"

namespace engine {

// The platform's text input: the window turns it on while a field has focus (so the input
// method opens near `area`, design pixels from the top left) and off again.
class TextInputSink {
 public:
  virtual ~TextInputSink() = default;
  virtual void start_text_input(Rect area) = 0;
  virtual void stop_text_input() = 0;
};

class PointerInput {
 public:
  // How far (design pixels) a press may wander and still be a tap.
  static constexpr float kDragThreshold = 10;

  explicit PointerInput(World& world) : m_world(world) {}
  PointerInput(const PointerInput&) = delete;
  PointerInput& operator=(const PointerInput&) = delete;

  // Pointer events. `pointer` tells fingers apart (the mouse is 0).
  void press(Vec2 position, int pointer = 0);
  void move(Vec2 position, int pointer = 0);
  void release(Vec2 position, int pointer = 0);
  // The window lost the pointer (focus gone): the press ends without further effect.
  void cancel();
  // What a tap on `target` does, if it may act now (alive, not pending destruction, active,
  // interactable); returns whether it acted. `at` is the tap's point; the keyboard has none.
  bool activate(Interactive& target, std::optional<Vec2> at = std::nullopt);
  bool can_act(const Interactive& target) const;
  // Wheel steps at a position: y > 0 away from the player, x > 0 to the right.
  void wheel(Vec2 position, Vec2 steps);

  // Text for the focused input field: committed text, the input method's composition, keys.
  void text_input(std::string_view utf8);
  void text_composition(std::string_view utf8);
  void edit_key(EditKey key);

  // The object of the topmost raycast target at a position, or an empty ref.
  ObjectRef raycast(Vec2 position);
  // The interactive widget a press at `position` reaches, or null (nothing there, or only
  // graphics with no interactive widget above them).
  Interactive* handler_at(Vec2 position);
  // A point where a press reaches `target` while it would act on it (active, interactable,
  // not covered there): the centre of its rectangle, else the centre of a raycast target
  // below it. None when there is no such point.
  std::optional<Vec2> press_point(const Interactive& target);
  bool pressable(const Interactive& target) { return press_point(target).has_value(); }

  bool held() const { return m_pointer >= 0; }
  // Presses begun so far, by any pointer (a tap, a click, a drag's start): whoever shows
  // keyboard focus can tell that the pointer was used since it last looked.
  uint64_t presses() const { return m_presses; }
  Interactive* pressed() const;  // the widget that takes the current press, if any
  bool dragging() const { return m_dragging; }  // the press has become a drag

  InputField* focus() const;
  // Gives a field the focus (null: nobody); the previous one ends editing first.
  void set_focus(InputField* field);
  void set_text_input_sink(TextInputSink* sink) { m_sink = sink; }

 private:
  template <class Fn>
  void deliver(Interactive& target, const char* what, Fn&& fn);
  // The press has moved past the threshold: the pressed widget lets go unless it follows
  // drags, and the nearest scroll view around it takes the gesture from where it began.
  void begin_drag();
  void end_press();

  World& m_world;
  WidgetWalker m_walker;
  int m_pointer = -1;  // the pointer that is down, -1 when none
  uint64_t m_presses = 0;
  ComponentId m_pressed;
  bool m_dragging = false;
  ComponentId m_focus;
  Vec2 m_press_position;
  Vec2 m_last_position;
  TextInputSink* m_sink = nullptr;
};

}  // namespace engine
