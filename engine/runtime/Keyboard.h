// The state of every key, as the game reads it: held now, went down this frame, went up this
// frame. The presentation reports key changes during the input phase of a frame; the frame
// loop forgets the edges at the start of the next one. A key pressed and released within one
// frame reads as both went down and went up, and not held. Headless, nothing is ever pressed.
//
//   if (keyboard.went_down(engine::Key::Escape)) close();
#pragma once

#include <bitset>
#include <cstdint>

namespace engine {

enum class Key : uint8_t {
  Unknown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Space, Return, Escape, Backspace, Tab, Delete,
  Left, Right, Up, Down,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Back,  // the phone's back button
  Count
};

class Keyboard {
 public:
  bool held(Key key) const { return m_held[index(key)]; }
  bool went_down(Key key) const { return m_down[index(key)]; }
  bool went_up(Key key) const { return m_up[index(key)]; }

  // The presentation's side.
  void press(Key key) {
    if (!m_held[index(key)]) m_down[index(key)] = true;
    m_held[index(key)] = true;
  }
  void release(Key key) {
    if (m_held[index(key)]) m_up[index(key)] = true;
    m_held[index(key)] = false;
  }
  // Focus lost: every held key goes up.
  void release_all() {
    m_up |= m_held;
    m_held.reset();
  }
  // The frame loop's side, at the start of each frame.
  void begin_frame() {
    m_down.reset();
    m_up.reset();
  }

 private:
  static constexpr size_t kCount = static_cast<size_t>(Key::Count);
  static size_t index(Key key) { return static_cast<size_t>(key) < kCount ? static_cast<size_t>(key) : 0; }
  std::bitset<kCount> m_held, m_down, m_up;
};

}  // namespace engine
