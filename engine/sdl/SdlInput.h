// Turns the window's SDL events into the engine's input: mouse and touch into pointer events in
// design coordinates (through the same letterbox the frame is drawn with, so a press lands on
// the pixels it hit), the wheel into scroll steps, keys into the keyboard's per-key state and,
// while an input field has the focus, into editing keys and text. SDL's text input (and with
// it the input method) runs only while a field is focused; the composition is shown by the
// field itself.
//
// Touches arrive as finger events; the mouse events SDL makes up from them are ignored, so a
// tap is one press, not two.
//
//   input.begin(letterbox, output.width, output.height, window.pixels_per_point());
//   while (SDL_PollEvent(&e)) input.handle(e, engine.keyboard(), pointer);
#pragma once

#include <cstdint>

#include <SDL_events.h>
#include <SDL_rect.h>

#include "engine/core/Geometry.h"
#include "engine/runtime/Keyboard.h"
#include "engine/sdl/Letterbox.h"
#include "engine/ui/PointerInput.h"

namespace engine {

class WidgetRenderer;

class SdlInput final : public TextInputSink {
 public:
  // The mapping of this frame's events: the output's size in pixels, and window points ×
  // pixels_per_point are output pixels.
  void begin(const Letterbox& letterbox, int output_width, int output_height, float pixels_per_point);
  void handle(const SDL_Event& event, Keyboard& keyboard, PointerInput& pointer);
  // After the events: text input ends when the focused field went away, and the input
  // method's window follows the caret the renderer drew last.
  void end(PointerInput* pointer, const WidgetRenderer* renderer);

  // A window point (SDL's mouse coordinates) in layout space.
  Vec2 to_layout(float window_x, float window_y) const;
  // A layout point in window points, for the input method's candidate window.
  Vec2 to_window(Vec2 layout) const;

  // TextInputSink: SDL's text input follows the focus.
  void start_text_input(Rect area) override;
  void stop_text_input() override;
  bool text_input_on() const { return m_text_input; }

 private:
  Letterbox m_letterbox;
  float m_output_width = 0;
  float m_output_height = 0;
  float m_pixels_per_point = 1;
  // When the last finger event came (SDL's milliseconds), or none yet: a browser follows a tap
  // with mouse events of its own, which would press a second time.
  bool m_touched = false;
  uint32_t m_last_touch = 0;
  bool touch_echo(uint32_t timestamp) const { return m_touched && timestamp - m_last_touch < kTouchEchoMs; }
  static constexpr uint32_t kTouchEchoMs = 1000;
  bool m_text_input = false;
  Rect m_text_area;  // design pixels from the top left, as the sink is given it
  SDL_Rect m_caret_rect{-1, -1, 0, 0};  // the input method's place as last set
};

}  // namespace engine
