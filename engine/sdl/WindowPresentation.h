// The frame loop's presentation in a window: each frame waits for its turn at the target frame
// rate (sleeping, not spinning), reports the window's events (pointer, wheel, keys, text input,
// closing) in the input phase, and draws the widget tree letterboxed into the window in the
// render phase, unless the frame would be the one the window shows already. Pointer events go to the engine's pointer input, which the script driver shares.
// It also brings the sound device up for the audio players. `shot FILE` draws the design canvas
// at 1080 × 1920 into a picture of its own, whatever the window's size.
//
//   auto window = WindowPresentation::open({});
//   if (!window) { std::fprintf(stderr, "%s\n", window.error().c_str()); return 1; }
//   options.presentation = std::move(*window);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Result.h"
#include "engine/runtime/Presentation.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/MixerAudio.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/PicturePreparer.h"
#include "engine/sdl/Window.h"
#include "engine/sdl/WidgetRenderer.h"

namespace engine {

class WindowPresentation final : public Presentation {
 public:
  static base::Result<std::unique_ptr<WindowPresentation>> open(const WindowOptions& options);
  ~WindowPresentation() override;

  double next_step(Engine& engine) override;
  void poll_events(Engine& engine) override;
  void simulate(Engine& engine, PlatformEvent event) override;
  void render(Engine& engine) override;
  base::Result<void> screenshot(Engine& engine, const std::filesystem::path& file) override;

  Window& window() { return *m_window; }
  const Letterbox& letterbox() const { return m_letterbox; }

 private:
  explicit WindowPresentation(std::unique_ptr<Window> window);
  WidgetRenderer* widgets(Engine& engine);
  void report_startup_problems(Engine& engine);

  std::unique_ptr<Window> m_window;
  std::unique_ptr<MixerAudio> m_audio;
  std::unique_ptr<WidgetRenderer> m_widgets;
  std::unique_ptr<PicturePreparer> m_pictures;  // before the widgets it prepares for go
  AssetStore* m_prepared_store = nullptr;       // the store it is installed in
  bool m_redraw = true;  // the window may not show the last frame drawn
  FramePacer m_pacer;
  SdlInput m_input;
  bool m_sink_set = false;
  Letterbox m_letterbox;
  // What went wrong before the engine (and its log) existed, logged on the first frame.
  std::vector<std::string> m_startup_problems;
  std::vector<std::string> m_startup_notes;  // logged as information
};

}  // namespace engine
