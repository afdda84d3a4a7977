// What the game may ask of the screen: the target frame rate, a resolution and window mode, the
// multi-touch switch, and the screen's current size. The engine only stores the requests; the
// presentation applies them (the window resizes, headless ignores them), so game code runs
// the same either way. The design canvas is always 1080 × 1920; the screen size is what it is
// scaled into (headless: the design size).
//
//   display.set_target_frame_rate(60);
//   display.set_resolution({1080, 1920, engine::WindowMode::Windowed});
#pragma once

#include <optional>

namespace engine {

constexpr int kDesignWidth = 1080;
constexpr int kDesignHeight = 1920;

enum class WindowMode { Windowed, Fullscreen };

struct Resolution {
  int width = kDesignWidth;
  int height = kDesignHeight;
  WindowMode mode = WindowMode::Windowed;
  friend bool operator==(const Resolution&, const Resolution&) = default;
};

struct ScreenSize {
  int width = kDesignWidth;
  int height = kDesignHeight;
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

class Display {
 public:
  // Frames per second the window paces itself to; 0 or less: as fast as the display allows.
  // Headless always steps 1/60 s of game time and does not wait.
  int target_frame_rate() const { return m_target_frame_rate; }
  void set_target_frame_rate(int fps) { m_target_frame_rate = fps; }

  // The last resolution asked for, and whether the presentation has yet to apply it.
  const Resolution& resolution() const { return m_resolution; }
  void set_resolution(const Resolution& resolution) {
    m_resolution = resolution;
    m_resolution_pending = true;
  }
  std::optional<Resolution> take_resolution_request() {
    if (!m_resolution_pending) return std::nullopt;
    m_resolution_pending = false;
    return m_resolution;
  }

  bool multi_touch() const { return m_multi_touch; }
  void set_multi_touch(bool enabled) { m_multi_touch = enabled; }

  // Set by the presentation.
  ScreenSize screen_size() const { return m_screen; }
  void set_screen_size(ScreenSize size) { m_screen = size; }

 private:
  int m_target_frame_rate = 60;
  Resolution m_resolution;
  bool m_resolution_pending = false;
  bool m_multi_touch = true;
  ScreenSize m_screen;
};

}  // namespace engine
