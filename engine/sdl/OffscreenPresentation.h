// The headless presentation of the app: the frame loop steps a fixed 1/60 s and nothing is
// shown, but the script step `shot FILE` (and `--screenshot`) still draws the design canvas at
// 1080 × 1920, offscreen with SDL's software renderer, so pictures of the game can be made on
// a machine with no display. The audio players play on the sound driver SDL_AUDIODRIVER names
// (SDL's dummy driver when it is unset: nothing is heard, yet clips take their real time; the
// disk driver records the mix). Nothing is drawn until the first shot.
// Scripts and the bot step frames as fast as they go; a paced presentation (a headless run with
// nothing to drive it) waits for each frame's time instead, so an idle run does not keep a core
// busy.
//
//   options.presentation = std::make_unique<engine::OffscreenPresentation>();
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Presentation.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/MixerAudio.h"
#include "engine/sdl/OffscreenCanvas.h"
#include "engine/sdl/PicturePreparer.h"
#include "engine/sdl/WidgetRenderer.h"

namespace engine {

class OffscreenPresentation final : public Presentation {
 public:
  static constexpr double kStep = 1.0 / 60;

  OffscreenPresentation();
  // Each frame waits until its time at the display's frame rate; the step stays 1/60 s.
  void set_paced(bool paced) { m_paced = paced; }
  ~OffscreenPresentation() override;

  double next_step(Engine& engine) override;
  void poll_events(Engine&) override {}
  // Draws only when asked to draw every frame (benchmarks of what a frame costs). A presentation
  // that does also has the asset store hold a template's arrival until its pictures are made
  // (engine/sdl/PicturePreparer.h), as a window does: frames that are drawn are worth keeping
  // smooth, where a run that only takes shots keeps every request to its next frame.
  void render(Engine& engine) override;
  void set_draw_every_frame(bool draw) { m_draw_every_frame = draw; }
  bool fixed_step() const override { return true; }
  base::Result<void> screenshot(Engine& engine, const std::filesystem::path& file) override;

 private:
  std::unique_ptr<MixerAudio> m_audio;
  std::unique_ptr<OffscreenCanvas> m_canvas;
  std::unique_ptr<WidgetRenderer> m_widgets;
  std::unique_ptr<PicturePreparer> m_pictures;  // before the widgets it prepares for go
  AssetStore* m_prepared_store = nullptr;       // the store it is installed in
  std::vector<std::string> m_startup_problems;
  bool m_paced = false;
  bool m_draw_every_frame = false;
  base::Result<void> draw(Engine& engine);
  FramePacer m_pacer;
};

}  // namespace engine
