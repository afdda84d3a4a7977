// Everything the game reaches besides its own code: the world of scene objects, the asset
// store and its component kinds (the widget toolkit's are registered at creation), scenes, the
// pointer input and the layout pass, the main-thread queue, preferences, the clock, the random
// generator, the log, the display settings, the keyboard, links, quitting and the version. One engine runs per process; game code that is not inside a component reaches it
// through Engine::current(). The frame loop (engine/runtime/Loop.h) drives it, with the
// presentation it was created with. Main thread only, except where a service says otherwise.
//
//   engine::EngineOptions options;
//   options.assets = "assets"; options.data_directory = dir; options.seed = 7;
//   auto engine = engine::Engine::create(std::move(options));
//   if (!engine) { std::fprintf(stderr, "%s\n", engine.error().c_str()); return 1; }
//   engine::Loop loop(**engine);
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/CivilTime.h"
#include "base/Result.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Display.h"
#include "engine/runtime/Keyboard.h"
#include "engine/runtime/Lifecycle.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/Preferences.h"
#include "base/DirectoryLock.h"
#include "engine/runtime/Presentation.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Scenes.h"
#include "engine/runtime/UrlOpener.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/text/TextLayoutCache.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/PointerInput.h"

namespace engine {

// Status with which a run ends when a data error reaches the frame loop under `--strict`.
constexpr int kExitStrictError = 3;

// Fonts: the game's Chinese faces found through fontconfig (texts are measured with real glyph
// widths, headless too), or none for tools and tests that lay out no text.
enum class Fonts { System, None };

struct EngineOptions {
  std::filesystem::path assets;          // the asset root
  std::filesystem::path data_directory;  // preferences and log; empty: no files at all
  std::optional<uint64_t> seed;          // none: from the system's entropy
  std::optional<base::CivilTime> now;    // none: the real local clock
  std::string version = "0.0.0";
  bool strict = false;                   // a data error ends the run with kExitStrictError
  LogEcho log_echo = LogEcho::Stderr;
  Fonts fonts = Fonts::System;
  std::unique_ptr<Presentation> presentation;  // none: headless
  std::unique_ptr<UrlOpener> url_opener;       // none: the headless one, which only logs
  // The data directory's lock, when the caller took it already (to tell a second copy of the
  // game apart from other failures); otherwise the engine takes it.
  base::DirectoryLock data_lock;
};

class Engine {
 public:
  // Creates the data directory if needed, locks it, opens the log and the preferences in it,
  // and opens the fonts. Fails when another process holds the data directory's lock, or when
  // no font with Chinese glyphs is found (the message names the package to install). A data
  // directory that cannot be created or written is no failure: the engine runs with the log
  // on stderr only and preferences that are read but never written, and says why through
  // data_directory_problem(), so the game can tell the player and write nothing.
  static base::Result<std::unique_ptr<Engine>> create(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool has_current();

  World& world() { return m_world; }
  ComponentRegistry& kinds() { return m_kinds; }
  AssetStore& assets() { return m_assets; }
  Scenes& scenes() { return m_scenes; }
  MainThreadQueue& main_thread() { return m_main_thread; }
  Preferences& preferences() { return m_preferences; }
  Clock& clock() { return m_clock; }
  Random& random() { return m_random; }
  Log& log() { return m_log; }
  Display& display() { return m_display; }
  Keyboard& keyboard() { return m_keyboard; }
  Presentation& presentation() { return *m_presentation; }
  // Null with Fonts::None.
  FontLibrary* fonts() { return m_fonts.get(); }
  TextLayoutCache* text_layouts() { return m_text_layouts.get(); }
  // The pointer: the window's events and the script driver's presses both go through it.
  PointerInput& pointer() { return m_pointer; }
  LayoutPass& layout() { return m_layout; }

  const std::string& version() const { return m_version; }
  const std::filesystem::path& data_directory() const { return m_data_directory; }
  // Why nothing may be written in the data directory; empty when all is well.
  const std::string& data_directory_problem() const { return m_data_problem; }
  // The duration of the last frame in seconds (headless: 1/60).
  double last_frame_duration() const { return m_world.delta_time(); }

  // Opens a link through the platform (headless: logged only); true when a program took it. An
  // address holding spaces or control characters is refused and logged instead (false).
  bool open_url(std::string_view url);

  // The platform is about to end or suspend the process (a phone's terminate and background
  // events): the handler (the app's: the save writer's flush and wait) finishes what must not be
  // lost before the event returns.
  void set_flush_handler(std::function<void()> handler) { m_flush_handler = std::move(handler); }
  void flush_for_platform() {
    if (m_flush_handler) m_flush_handler();
  }

  // Ends the run after the current frame with `status`; the first request wins, except that a
  // strict data error always ends with kExitStrictError.
  void quit(int status = 0);
  bool quit_requested() const { return m_quit; }
  int exit_status() const { return m_exit_status; }

  // The presentations and the quit signals report here: a close request quits; going to the
  // background tells the listeners; terminating tells them as for the background and quits.
  void platform_event(PlatformEvent event);
  // Listeners of the app's life, called on the main thread in the order they were added; an
  // error escaping one is logged and the others still run.
  void on_lifecycle(std::function<void(Lifecycle)> listener) { m_lifecycle.push_back(std::move(listener)); }
  // Tells the listeners; Ending only the first time (the app's end of run calls it).
  void notify_lifecycle(Lifecycle what);

  // Data errors caught by the frame loop so far (logged with their context).
  size_t error_count() const { return m_error_count; }
  bool strict() const { return m_strict; }

 private:
  explicit Engine(EngineOptions& options);
  void report_error(std::exception_ptr error, const std::string& context);

  // Declared in the order they are needed; the world goes first at destruction, while the
  // services its components may call in on_destroy are still there.
  Clock m_clock;
  Log m_log;
  std::filesystem::path m_data_directory;
  std::string m_data_problem;
  base::DirectoryLock m_data_lock;
  std::string m_version;
  bool m_strict;
  Preferences m_preferences;
  Random m_random;
  Display m_display;
  Keyboard m_keyboard;
  MainThreadQueue m_main_thread;
  ComponentRegistry m_kinds;
  AssetStore m_assets;
  std::unique_ptr<Presentation> m_presentation;
  std::unique_ptr<UrlOpener> m_url_opener;
  std::unique_ptr<FontLibrary> m_fonts;
  std::unique_ptr<TextLayoutCache> m_text_layouts;
  LayoutPass m_layout;
  std::function<void()> m_flush_handler;
  bool m_quit = false;
  int m_exit_status = 0;
  std::vector<std::function<void(Lifecycle)>> m_lifecycle;
  bool m_ended = false;
  size_t m_error_count = 0;
  World m_world;
  PointerInput m_pointer{m_world};
  Scenes m_scenes{*this};
};

}  // namespace engine
