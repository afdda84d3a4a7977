/*
 * Runs the engine without a window. The constructor opens the sound output, next_step gives the
 * frame loop its constant step, and both render and screenshot go through draw, which builds the
 * canvas and the widget renderer on first use and keeps them for later pictures.
 */
#include "engine/sdl/OffscreenPresentation.h"

#include "engine/runtime/Engine.h"

namespace engine {

OffscreenPresentation::OffscreenPresentation() {
  // No engine is at hand yet, so problems are kept here and next_step logs them on the first
  // frame.
  m_audio = MixerAudio::open(AudioDevice::Named,
                             [this](std::string_view message) { m_startup_problems.emplace_back(message); });
  if (m_audio) set_audio_output(m_audio.get());
}

OffscreenPresentation::~OffscreenPresentation() {
  // Another output may have been installed since, and that one must stay. The same goes for the
  // preparer below.
  if (m_audio && &audio_output() == m_audio.get()) set_audio_output(nullptr);
  if (m_prepared_store && m_prepared_store->preparer() == m_pictures.get()) m_prepared_store->set_preparer(nullptr);
  // The preparer was built on the widget renderer's images, so it goes before the renderer.
  m_pictures.reset();
  m_widgets.reset();
}

double OffscreenPresentation::next_step(Engine& engine) {
  if (!m_startup_problems.empty()) {
    for (const std::string& problem : m_startup_problems) engine.log().warning(problem);
    m_startup_problems.clear();
  }
  // The wait affects real time only; the step returned is the same however long it took.
  if (m_paced) (void)m_pacer.wait_next(engine.display().target_frame_rate());
  return kStep;
}

base::Result<void> OffscreenPresentation::draw(Engine& engine) {
  if (!engine.fonts() || !engine.text_layouts()) return base::fail("no fonts to draw texts with");
  if (!m_canvas) {
    base::Result<std::unique_ptr<OffscreenCanvas>> canvas = OffscreenCanvas::create(kDesignWidth, kDesignHeight);
    if (!canvas) return base::fail(canvas.error());
    m_canvas = std::move(canvas.value());
    // The renderer keeps this pointer in its error callback, so the engine's log must outlive
    // m_widgets.
    Log* log = &engine.log();
    m_widgets = std::make_unique<WidgetRenderer>(m_canvas->renderer(), *engine.fonts(), *engine.text_layouts(),
                                                 &engine.assets(),
                                                 [log](std::string_view message) { log->error(message); });
    m_widgets->painter().set_target_surface(m_canvas->surface());
  }
  const Letterbox letterbox = Letterbox::fit(kDesignWidth, kDesignHeight);
  // Checked apart from the canvas, so drawing every frame can be switched on after a first shot.
  if (m_draw_every_frame && !m_pictures) {
    m_pictures = std::make_unique<PicturePreparer>(m_widgets->images(), engine.assets(),
                                                   Vec2{static_cast<float>(kDesignWidth), static_cast<float>(kDesignHeight)});
    m_pictures->set_scale(letterbox.scale);
    engine.assets().set_preparer(m_pictures.get());
    m_prepared_store = &engine.assets();
  }
  m_widgets->render(engine.world(), letterbox);
  return {};
}

void OffscreenPresentation::render(Engine& engine) {
  if (!m_draw_every_frame) return;
  if (base::Result<void> drawn = draw(engine); !drawn) engine.log().error("cannot draw offscreen: " + drawn.error());
}

// Draws afresh, so a shot needs no earlier render; once draw succeeds, m_canvas is set.
base::Result<void> OffscreenPresentation::screenshot(Engine& engine, const std::filesystem::path& file) {
  if (base::Result<void> drawn = draw(engine); !drawn) return base::fail("cannot write " + file.string() + ": " + drawn.error());
  return m_canvas->save_png(file);
}

}  // namespace engine
