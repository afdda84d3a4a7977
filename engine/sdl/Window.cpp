#include "engine/sdl/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "base/Format.h"

namespace engine {

namespace {

// The window's size in points: the wanted size, shrunk (keeping its shape) to fit the usable
// area of the first display, so a 960-point-tall window still fits a 768-pixel laptop screen.
void fit_to_display(int& width, int& height) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  // Room for the title bar and the desktop's panels.
  const int room_w = usable.w - 16, room_h = usable.h - 48;
  if (width <= room_w && height <= room_h) return;
  const double shrink = std::min(static_cast<double>(room_w) / width, static_cast<double>(room_h) / height);
  if (shrink <= 0) return;
  width = std::max(90, static_cast<int>(width * shrink));
  height = std::max(160, static_cast<int>(height * shrink));
}

// The OpenGL driver behind an OpenGL renderer ("llvmpipe (LLVM 15.0.6, 256 bits)"), or empty
// when the renderer is not OpenGL's.
std::string gl_renderer_name(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
  const std::string name = info.name;
  if (name != "opengl" && name != "opengles2" && name != "opengles") return {};
  if (!SDL_GL_GetCurrentContext()) return {};
  using GetString = const unsigned char* (*)(unsigned int);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get_string) return {};
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* text = get_string(kGlRenderer);
  return text ? reinterpret_cast<const char*>(text) : std::string();
}

bool is_software_gl(const std::string& drawn_by) {
  for (const char* word : {"llvmpipe", "softpipe", "swrast"})
    if (drawn_by.find(word) != std::string::npos) return true;
  return false;
}

}  // namespace

Window::Window(SDL_Window* window, SDL_Renderer* renderer)
    : m_window(window), m_renderer(renderer), m_id(SDL_GetWindowID(window)) {}

base::Result<std::unique_ptr<Window>> Window::open(const WindowOptions& options) {
  // Long compositions (whole Chinese phrases) arrive in one event instead of being cut.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return base::fail(base::format("cannot open a window (no display?): {0}", SDL_GetError()));
  // Text input is on after SDL_Init; it is started only while an input field has the focus.
  SDL_StopTextInput();
  // Show the input method's own candidate window where the platform has one.
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  int width = options.width, height = options.height;
  fit_to_display(width, height);
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::string error = base::format("cannot open a window: {0}", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return base::fail(std::move(error));
  }
  SDL_SetWindowMinimumSize(window, 90, 160);
  // A missing icon leaves the desktop's default one: nothing the player needs.
  if (!options.icon.empty()) {
    if (SDL_Surface* icon = IMG_Load(options.icon.c_str())) {
      SDL_SetWindowIcon(window, icon);
      SDL_FreeSurface(icon);
    }
  }
  std::string choice;
  SDL_Renderer* renderer = nullptr;
  if (options.renderer != RendererChoice::Software) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    const std::string drawn_by = renderer ? gl_renderer_name(renderer) : std::string();
    if (!renderer) {
      choice = base::format("software (no accelerated renderer: {0})", SDL_GetError());
    } else if (options.renderer == RendererChoice::Automatic && is_software_gl(drawn_by)) {
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
      choice = base::format("software (the only accelerated renderer is OpenGL drawn by the processor, {0}; "
                            "--renderer accelerated uses it anyway)",
                            drawn_by);
    } else {
      SDL_RendererInfo info{};
      SDL_GetRendererInfo(renderer, &info);
      choice = base::format("accelerated ({0}{1}{2})", info.name ? info.name : "?", drawn_by.empty() ? "" : ", ",
                            drawn_by);
    }
  } else {
    choice = "software (--renderer software)";
  }
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer) {
    std::string error = base::format("cannot draw in the window: {0}", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return base::fail(std::move(error));
  }
  auto opened = std::unique_ptr<Window>(new Window(window, renderer));
  opened->m_renderer_choice = std::move(choice);
  return opened;
}

Window::~Window() {
  SDL_DestroyRenderer(m_renderer);
  SDL_DestroyWindow(m_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

OutputSize Window::output_size() const {
  OutputSize size;
  if (SDL_GetRendererOutputSize(m_renderer, &size.width, &size.height) != 0) size = {};
  return size;
}

float Window::pixels_per_point() const {
  int points_w = 0;
  SDL_GetWindowSize(m_window, &points_w, nullptr);
  const OutputSize pixels = output_size();
  return points_w > 0 ? static_cast<float>(pixels.width) / static_cast<float>(points_w) : 1.0f;
}

bool Window::minimised() const {
  return (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void Window::apply(const Resolution& resolution) {
  if (resolution.mode == WindowMode::Fullscreen) {
    SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(m_window, 0);
  if (resolution.width > 0 && resolution.height > 0) {
    int width = resolution.width, height = resolution.height;
    fit_to_display(width, height);
    SDL_SetWindowSize(m_window, width, height);
  }
}

bool show_message_window(const std::string& title, const std::string& text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace engine
