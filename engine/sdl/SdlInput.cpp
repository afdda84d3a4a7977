/*
 * Translates SDL events into pointer, keyboard and text calls, and keeps SDL's text input in step
 * with the focused field. begin() stores the mapping that handle() uses for positions, so it comes
 * first; end() follows the events, when the focus they left behind is known. Mouse and window
 * positions go through pixels per point, while finger positions are scaled by the output size. The
 * touch state lasts across frames, because a mouse echo may arrive in a later one.
 */
#include "engine/sdl/SdlInput.h"

#include <SDL.h>

#include <optional>

#include "engine/sdl/Browser.h"
#include "engine/sdl/KeyMap.h"
#include "engine/sdl/WidgetRenderer.h"
#include "engine/ui/Placement.h"

namespace engine {

namespace {

// An empty result lets handle() go on to try the Ctrl shortcuts.
std::optional<EditKey> edit_key_of(SDL_Keycode code) {
  switch (code) {
    case SDLK_BACKSPACE: return EditKey::Backspace;
    case SDLK_DELETE: return EditKey::Delete;
    case SDLK_LEFT: return EditKey::Left;
    case SDLK_RIGHT: return EditKey::Right;
    case SDLK_HOME: return EditKey::Home;
    case SDLK_END: return EditKey::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return EditKey::Return;
    case SDLK_ESCAPE: return EditKey::Escape;
    default: return std::nullopt;
  }
}

// Fingers are pointers 1, 2, …; the mouse is pointer 0.
int pointer_of(SDL_FingerID finger) { return 1 + static_cast<int>(static_cast<uint64_t>(finger) & 0xffff); }

}  // namespace

void SdlInput::begin(const Letterbox& letterbox, int output_width, int output_height, float pixels_per_point) {
  m_letterbox = letterbox;
  m_output_width = static_cast<float>(output_width);
  m_output_height = static_cast<float>(output_height);
  // to_window() divides by this, so it must stay above zero.
  m_pixels_per_point = pixels_per_point > 0 ? pixels_per_point : 1;
}

Vec2 SdlInput::to_layout(float window_x, float window_y) const {
  // With 2 pixels per point, window point (100, 50) is output pixel (200, 100) before the
  // letterbox is undone.
  return m_letterbox.to_layout({window_x * m_pixels_per_point, window_y * m_pixels_per_point});
}

Vec2 SdlInput::to_window(Vec2 layout) const {
  const Vec2 pixels = m_letterbox.to_output(layout);
  return {pixels.x / m_pixels_per_point, pixels.y / m_pixels_per_point};
}

void SdlInput::handle(const SDL_Event& event, Keyboard& keyboard, PointerInput& pointer) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Two filters keep a tap single: the device id drops mouse events SDL makes from touches,
      // and touch_echo() drops those from elsewhere. After a finger event at 5000 ms a press at
      // 5999 is ignored and one at 6000 counts.
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
          !touch_echo(event.button.timestamp))
        pointer.press(to_layout(static_cast<float>(event.button.x), static_cast<float>(event.button.y)), 0);
      break;
    case SDL_MOUSEMOTION:
      // Motion counts only during a press; plain hovering is not passed on.
      if (event.motion.which != SDL_TOUCH_MOUSEID && pointer.held() && !touch_echo(event.motion.timestamp))
        pointer.move(to_layout(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)), 0);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
          !touch_echo(event.button.timestamp))
        pointer.release(to_layout(static_cast<float>(event.button.x), static_cast<float>(event.button.y)), 0);
      break;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      // A flipped wheel reports its steps with the opposite sign, so they are turned back here.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      pointer.wheel(to_layout(static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY)),
                    Vec2{event.wheel.preciseX * flip, event.wheel.preciseY * flip});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window, which is the whole output.
      const Vec2 at = m_letterbox.to_layout({event.tfinger.x * m_output_width, event.tfinger.y * m_output_height});
      // Adding 1 after masking to 16 bits keeps a finger from ever becoming pointer 0, the mouse.
      const int finger = pointer_of(event.tfinger.fingerId);
      // Moves and lifts renew the time as well, so the mouse events after a long press are still
      // recognised as echoes.
      m_touched = true;
      m_last_touch = event.tfinger.timestamp;
      if (event.type == SDL_FINGERDOWN)
        pointer.press(at, finger);
      else if (event.type == SDL_FINGERMOTION)
        pointer.move(at, finger);
      else
        pointer.release(at, finger);
      break;
    }
    case SDL_KEYDOWN: {
      // The key state is updated whether or not a field has the focus; only the editing below
      // depends on it.
      if (const Key key = key_of(event.key.keysym.sym); key != Key::Unknown) keyboard.press(key);
      if (!pointer.focus()) break;
      if (std::optional<EditKey> edit = edit_key_of(event.key.keysym.sym)) {
        pointer.edit_key(*edit);
      } else if (event.key.keysym.sym == SDLK_a && (event.key.keysym.mod & KMOD_CTRL)) {
        pointer.edit_key(EditKey::SelectAll);
      } else if (event.key.keysym.sym == SDLK_v && (event.key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
        // SDL hands over a copy of the clipboard, which is freed once the field has been given the
        // text.
        if (char* pasted = SDL_GetClipboardText()) {
          pointer.text_input(pasted);
          SDL_free(pasted);
        }
      }
      break;
    }
    case SDL_KEYUP:
      // Releases do not look at the focus, so a key pressed before the focus moved does not stay
      // down.
      if (const Key key = key_of(event.key.keysym.sym); key != Key::Unknown) keyboard.release(key);
      break;
    case SDL_TEXTINPUT:
      if (pointer.focus()) pointer.text_input(event.text.text);
      break;
    case SDL_TEXTEDITING:
      if (pointer.focus()) pointer.text_composition(event.edit.text);
      break;
    case SDL_TEXTEDITING_EXT:
      if (pointer.focus() && event.editExt.text) pointer.text_composition(event.editExt.text);
      // The extended event carries allocated text that the receiver must free, so this runs even
      // when no field took it.
      SDL_free(event.editExt.text);
      break;
    case SDL_WINDOWEVENT:
      // Key and button releases may go to another window from here on, so everything held is let
      // go now.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        keyboard.release_all();
        pointer.cancel();
      }
      break;
    default:
      break;
  }
}

// A further call while text input is already on only moves the area, without starting SDL or the
// on-screen keyboard again.
void SdlInput::start_text_input(Rect area) {
  m_text_area = area;
  if (!m_text_input) {
    SDL_StartTextInput();
    browser::show_text_keyboard(true);
  }
  m_text_input = true;
  const Vec2 top_left = to_window(from_top_left({area.x, area.y}));
  const Vec2 bottom_right = to_window(from_top_left({area.x + area.width, area.y + area.height}));
  SDL_Rect rect{static_cast<int>(top_left.x), static_cast<int>(top_left.y),
                static_cast<int>(bottom_right.x - top_left.x), static_cast<int>(bottom_right.y - top_left.y)};
  SDL_SetTextInputRect(&rect);
}

void SdlInput::stop_text_input() {
  if (m_text_input) {
    SDL_StopTextInput();
    browser::show_text_keyboard(false);
  }
  m_text_input = false;
  // An impossible position makes end() send the next field's caret to SDL even if it sits where
  // the last one did.
  m_caret_rect = SDL_Rect{-1, -1, 0, 0};
}

void SdlInput::end(PointerInput* pointer, const WidgetRenderer* renderer) {
  // A field that was deactivated or destroyed while focused never said goodbye.
  if (m_text_input && (!pointer || !pointer->focus())) stop_text_input();
  if (!m_text_input || !renderer || !renderer->caret().shown) return;
  // The candidate window opens just below the caret.
  const CaretRect& caret = renderer->caret();
  const Vec2 bottom = to_window(caret.bottom);
  // Layout y grows upward and window y downward, so the caret's height is added to reach its top,
  // and bottom.y - top.y below comes out positive.
  const Vec2 top = to_window({caret.bottom.x, caret.bottom.y + caret.height});
  SDL_Rect rect{static_cast<int>(bottom.x), static_cast<int>(top.y), 1, static_cast<int>(bottom.y - top.y)};
  // Compared in whole window points, so SDL is called only when the caret has visibly moved; the
  // width is constantly 1 and needs no check.
  if (rect.x == m_caret_rect.x && rect.y == m_caret_rect.y && rect.h == m_caret_rect.h) return;
  m_caret_rect = rect;
  SDL_SetTextInputRect(&rect);
}

}  // namespace engine
