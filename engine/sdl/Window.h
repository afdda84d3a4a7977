// The game's window and its renderer: resizable, portrait by default (540 × 960, shrunk to fit
// a smaller screen), drawn at the display's own pixel density. The renderer is the accelerated
// one when the system has a graphics card's; when the only accelerated one is OpenGL drawn by
// the processor (Mesa's llvmpipe, softpipe or swrast, on a machine without a card) it is SDL's
// own software renderer, which draws the game's flat pictures with far less work than a
// software OpenGL. `renderer_choice` says which was taken and why. It draws into whatever size the
// window has, and the letterbox scales the design canvas into it. Opening fails with a message
// when there is no display (the caller then suggests --headless).
//
//   auto window = Window::open({});
//   if (!window) { log.error(window.error()); return 1; }
//   Letterbox box = Letterbox::fit((*window)->output_size().width, (*window)->output_size().height);
#pragma once

#include <memory>
#include <string>

#include "base/Result.h"
#include "engine/runtime/Display.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

// Which renderer the window uses (the command line's --renderer).
enum class RendererChoice { Automatic, Software, Accelerated };

struct WindowOptions {
  std::string title = "修仙";
  int width = 540;  // window size in screen points
  int height = 960;
  RendererChoice renderer = RendererChoice::Automatic;
  std::string icon;                // a picture file for the window's icon; none when empty
};

struct OutputSize {
  int width = 0;  // renderer pixels
  int height = 0;
};

class Window {
 public:
  static base::Result<std::unique_ptr<Window>> open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl_window() const { return m_window; }
  SDL_Renderer* renderer() const { return m_renderer; }
  uint32_t id() const { return m_id; }

  // The drawable size in pixels (larger than the window's size in points on high-density
  // displays), and how many pixels a point is across.
  OutputSize output_size() const;
  float pixels_per_point() const;
  bool minimised() const;
  // The renderer taken and why, for the log ("renderer: software (…)").
  const std::string& renderer_choice() const { return m_renderer_choice; }

  // A resolution the game asked for (desktop builds): the window's size, or full screen.
  void apply(const Resolution& resolution);

 private:
  Window(SDL_Window* window, SDL_Renderer* renderer);
  SDL_Window* m_window;
  SDL_Renderer* m_renderer;
  uint32_t m_id = 0;
  std::string m_renderer_choice;
};

// A message in a small window of its own, for a refusal that comes before the game's window
// (another copy of the game runs). Says whether it could be shown (no display: false).
bool show_message_window(const std::string& title, const std::string& text);

}  // namespace engine
