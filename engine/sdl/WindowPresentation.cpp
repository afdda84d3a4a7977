#include "engine/sdl/WindowPresentation.h"

#include <SDL.h>

#include "engine/runtime/Engine.h"
#include "engine/sdl/OffscreenCanvas.h"

namespace engine {

WindowPresentation::WindowPresentation(std::unique_ptr<Window> window) : m_window(std::move(window)) {}

base::Result<std::unique_ptr<WindowPresentation>> WindowPresentation::open(const WindowOptions& options) {
  base::Result<std::unique_ptr<Window>> window = Window::open(options);
  if (!window) return base::fail(window.error());
  std::unique_ptr<WindowPresentation> presentation(new WindowPresentation(std::move(window.value())));
  WindowPresentation* self = presentation.get();
  presentation->m_startup_notes.push_back("renderer: " + presentation->m_window->renderer_choice());
  presentation->m_audio = MixerAudio::open(AudioDevice::System, [self](std::string_view message) {
    self->m_startup_problems.emplace_back(message);
  });
  if (presentation->m_audio) set_audio_output(presentation->m_audio.get());
  return presentation;
}

WindowPresentation::~WindowPresentation() {
  if (m_audio && &audio_output() == m_audio.get()) set_audio_output(nullptr);
  if (m_prepared_store && m_prepared_store->preparer() == m_pictures.get()) m_prepared_store->set_preparer(nullptr);
  m_pictures.reset();
  // The textures belong to the window's renderer: they go before it does.
  m_widgets.reset();
}

void WindowPresentation::report_startup_problems(Engine& engine) {
  for (const std::string& note : m_startup_notes) engine.log().info(note);
  m_startup_notes.clear();
  for (const std::string& problem : m_startup_problems) engine.log().warning(problem);
  m_startup_problems.clear();
}

double WindowPresentation::next_step(Engine& engine) {
  if (!m_startup_problems.empty() || !m_startup_notes.empty()) report_startup_problems(engine);
  if (std::optional<Resolution> wanted = engine.display().take_resolution_request()) m_window->apply(*wanted);
  return m_pacer.wait_next(engine.display().target_frame_rate());
}

void WindowPresentation::poll_events(Engine& engine) {
  const OutputSize output = m_window->output_size();
  m_letterbox = Letterbox::fit(output.width, output.height);
  engine.display().set_screen_size(ScreenSize{output.width, output.height});
  m_input.begin(m_letterbox, output.width, output.height, m_window->pixels_per_point());
  PointerInput& pointer = engine.pointer();
  // The engine's pointer outlives nothing of ours: it goes with the engine, before the
  // presentation, so it is told once and never told to forget.
  if (!m_sink_set) {
    pointer.set_text_input_sink(&m_input);
    m_sink_set = true;
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // The mobile platforms deliver the last two only here, through the queue, on their main
    // thread; a desktop sends neither.
    if (event.type == SDL_QUIT) {
      engine.platform_event(PlatformEvent::CloseRequested);
    } else if (event.type == SDL_APP_WILLENTERBACKGROUND) {
      engine.platform_event(PlatformEvent::WillEnterBackground);
    } else if (event.type == SDL_APP_TERMINATING) {
      engine.platform_event(PlatformEvent::Terminating);
    } else {
      // Shown, exposed, resized, restored: the window may have lost the frame it showed.
      if (event.type == SDL_WINDOWEVENT) m_redraw = true;
      m_input.handle(event, engine.keyboard(), pointer);
    }
  }
  m_input.end(&pointer, m_widgets.get());
}

void WindowPresentation::simulate(Engine&, PlatformEvent event) {
  SDL_Event posted;
  SDL_zero(posted);
  switch (event) {
    case PlatformEvent::CloseRequested: posted.type = SDL_QUIT; break;
    case PlatformEvent::WillEnterBackground: posted.type = SDL_APP_WILLENTERBACKGROUND; break;
    case PlatformEvent::Terminating: posted.type = SDL_APP_TERMINATING; break;
  }
  SDL_PushEvent(&posted);
}

WidgetRenderer* WindowPresentation::widgets(Engine& engine) {
  if (!m_widgets && engine.fonts() && engine.text_layouts()) {
    Log* log = &engine.log();
    m_widgets = std::make_unique<WidgetRenderer>(m_window->renderer(), *engine.fonts(), *engine.text_layouts(),
                                                 &engine.assets(),
                                                 [log](std::string_view message) { log->error(message); });
    // Templates arrive with their pictures made, so a panel's first frame costs what the
    // next one does.
    m_pictures = std::make_unique<PicturePreparer>(m_widgets->images(), engine.assets(),
                                                   Vec2{static_cast<float>(kDesignWidth), static_cast<float>(kDesignHeight)});
    engine.assets().set_preparer(m_pictures.get());
    m_prepared_store = &engine.assets();
  }
  return m_widgets.get();
}

void WindowPresentation::render(Engine& engine) {
  // A minimised window shows nothing; the game goes on at its pace.
  if (m_window->minimised()) return;
  const OutputSize output = m_window->output_size();
  m_letterbox = Letterbox::fit(output.width, output.height);
  if (m_pictures) m_pictures->set_scale(m_letterbox.scale);
  SDL_Renderer* renderer = m_window->renderer();
  SDL_SetRenderTarget(renderer, nullptr);
  if (WidgetRenderer* widgets = this->widgets(engine)) {
    if (m_redraw) widgets->forget_shown_frame();
    m_redraw = false;
    // A frame like the one on screen is neither drawn nor presented: the window keeps it, and
    // an idle game costs its logic ticks and one walk of the tree.
    if (!widgets->render_if_changed(engine.world(), m_letterbox)) return;
  } else {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  SDL_RenderPresent(renderer);
}

base::Result<void> WindowPresentation::screenshot(Engine& engine, const std::filesystem::path& file) {
  WidgetRenderer* widgets = this->widgets(engine);
  if (!widgets) return base::fail("cannot write " + file.string() + ": no fonts to draw texts with");
  SDL_Renderer* renderer = m_window->renderer();
  const int width = kDesignWidth, height = kDesignHeight;
  SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!target) return base::fail("cannot write " + file.string() + ": " + SDL_GetError());
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  base::Result<void> result;
  if (!picture) {
    result = base::fail("cannot write " + file.string() + ": " + SDL_GetError());
  } else {
    SDL_SetRenderTarget(renderer, target);
    widgets->render(engine.world(), Letterbox::fit(width, height));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, picture->pixels, picture->pitch) != 0)
      result = base::fail("cannot write " + file.string() + ": " + SDL_GetError());
    else
      result = save_png(picture, file);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_FreeSurface(picture);
  }
  SDL_DestroyTexture(target);
  return result;
}

}  // namespace engine
