/*
 * Builds the process's one engine, takes it down, and routes platform events, links and errors.
 * create() settles the data directory, its lock and the fonts before constructing, then opens the
 * log and preferences and makes the engine and its world current. Errors from the world and from
 * lifecycle listeners meet in report_error(), which counts and logs them and, when strict, ends
 * the run.
 */
#include "engine/runtime/Engine.h"

#include <unistd.h>

#include "base/Error.h"
#include "base/Format.h"
#include "engine/ui/WidgetKinds.h"

namespace engine {

namespace {

// Not owned. Set near the end of create(), once nothing there can return a failure any more, and
// cleared by the destructor.
Engine* g_current = nullptr;

base::Result<void> prepare_data_directory(const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error)
    return base::fail(base::format("cannot create the data directory {0}: {1}", directory.string(), error.message()));
  if (!std::filesystem::is_directory(directory, error))
    return base::fail(base::format("the data directory {0} is not a directory", directory.string()));
  // Creating a file in a directory needs both write and search permission on it.
  if (::access(directory.c_str(), W_OK | X_OK) != 0)
    return base::fail(base::format("the data directory {0} is not writable", directory.string()));
  return {};
}

// An exception_ptr can only be inspected by rethrowing it, so `error` must not be null. The text
// is copied out before the exception is released.
std::string describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unknown error";
  }
}

}  // namespace

// Moves the presentation and the link opener out of `options` but leaves the data lock there, for
// create() to move in afterwards.
Engine::Engine(EngineOptions& options)
    : m_log(m_clock, options.log_echo),
      m_data_directory(options.data_directory),
      m_version(options.version),
      m_strict(options.strict),
      m_random(options.seed ? *options.seed : Random::entropy_seed()),
      m_assets(options.assets, m_kinds),
      m_presentation(std::move(options.presentation)),
      m_url_opener(std::move(options.url_opener)) {
  if (options.now) m_clock.fix_start(*options.now);
  if (!m_presentation) m_presentation = std::make_unique<HeadlessPresentation>();
  if (!m_url_opener) m_url_opener = std::make_unique<LoggingUrlOpener>();
  m_world.set_error_handler([this](std::exception_ptr e, const std::string& context) { report_error(e, context); });
  register_widget_kinds(m_kinds, {[this](std::string_view path) { return m_assets.load_as<ImageAsset>(path); }});
}

// A directory that cannot be prepared or locked only fills data_problem and the run goes on; a
// lock held elsewhere, a font failure or a log file that will not open fails the creation.
base::Result<std::unique_ptr<Engine>> Engine::create(EngineOptions options) {
  if (g_current) return base::fail("an engine is already running in this process");
  std::string data_problem;
  if (!options.data_directory.empty()) {
    if (base::Result<void> ok = prepare_data_directory(options.data_directory); !ok) {
      data_problem = ok.error();
    } else if (!options.data_lock.held()) {
      // Tells a second running copy, which must stop here, from a lock that failed for another
      // reason, which only makes the preferences read-only.
      bool in_use = false;
      base::Result<base::DirectoryLock> lock = base::DirectoryLock::acquire(options.data_directory.string(), &in_use);
      if (!lock && in_use) return base::fail(lock.error());
      if (!lock) data_problem = lock.error();
      else options.data_lock = std::move(lock.value());
    }
  }
  std::unique_ptr<FontLibrary> fonts;
  if (options.fonts == Fonts::System) {
    base::Result<std::unique_ptr<FontLibrary>> opened = FontLibrary::open_system();
    if (!opened) return base::fail(opened.error());
    fonts = std::move(opened.value());
  }
  // The constructor is private, so std::make_unique cannot call it.
  std::unique_ptr<Engine> engine(new Engine(options));
  if (fonts) {
    engine->m_fonts = std::move(fonts);
    engine->m_text_layouts = std::make_unique<TextLayoutCache>(*engine->m_fonts);
    engine->m_layout.set_text_cache(engine->m_text_layouts.get());
  }
  // Held by the engine from here on, so the directory stays locked until the engine is destroyed.
  engine->m_data_lock = std::move(options.data_lock);
  engine->m_data_problem = data_problem;
  if (!engine->m_data_directory.empty() && data_problem.empty()) {
    if (base::Result<void> ok = engine->m_log.open_file(engine->m_data_directory / "xiuxian.log"); !ok)
      return base::fail(ok.error());
    engine->m_preferences = Preferences(engine->m_data_directory / "prefs.ini", engine->m_log, engine->m_clock);
  } else if (!data_problem.empty()) {
    // What the player set before is still worth reading; it is never written here.
    engine->m_preferences = Preferences(engine->m_data_directory / "prefs.ini", engine->m_log, engine->m_clock,
                                        Preferences::Mode::ReadOnly);
    engine->m_log.error(data_problem + "; nothing is written there in this run");
  }
  engine->m_log.info(base::format("version {0}, random seed {1}", engine->m_version, engine->m_random.seed()));
  g_current = engine.get();
  World::set_current(&engine->m_world);
  return engine;
}

Engine::~Engine() {
  // Take the objects down first, so that what their on_destroy handlers change still reaches
  // the preference file.
  std::vector<ObjectRef> kept = m_world.persistent_objects();
  for (ObjectRef r : kept) m_world.destroy_immediate(r);
  m_world.clear_scene();
  if (base::Result<void> ok = m_preferences.flush_before_quit(); !ok) m_log.error(ok.error());
  // Cleared only after the objects are gone, so their on_destroy handlers can still use
  // Engine::current(). The comparisons matter because create() may drop an engine it has not made
  // current.
  if (g_current == this) g_current = nullptr;
  if (World::has_current() && &World::current() == &m_world) World::set_current(nullptr);
}

Engine& Engine::current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

bool Engine::has_current() { return g_current != nullptr; }

bool Engine::open_url(std::string_view url) {
  // Read as unsigned, since a UTF-8 byte such as 0xC3 would be negative in a signed char and be
  // refused as a control character.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7F) {
      m_log.error(base::format("refused to open a link with a space or control character: \"{0}\"", url));
      return false;
    }
  }
  if (url.empty()) {
    m_log.error("refused to open an empty link");
    return false;
  }
  return m_url_opener->open(url, m_log);
}

void Engine::quit(int status) {
  // Only records the request; a later call changes neither the flag nor the status.
  if (m_quit) return;
  m_quit = true;
  m_exit_status = status;
}

void Engine::platform_event(PlatformEvent event) {
  switch (event) {
    case PlatformEvent::CloseRequested: quit(0); break;
    // The platform may end the process as soon as this returns: the game asks for what must
    // be kept, and the flush handler lands it now.
    case PlatformEvent::WillEnterBackground:
      notify_lifecycle(Lifecycle::Background);
      flush_for_platform();
      break;
    case PlatformEvent::Terminating:
      notify_lifecycle(Lifecycle::Background);
      flush_for_platform();
      // Keeps the status of an earlier request, for example 3 after a strict error.
      quit(0);
      break;
  }
}

void Engine::notify_lifecycle(Lifecycle what) {
  if (what == Lifecycle::Ending) {
    if (m_ended) return;
    // Marked before the listeners run, so one that announces Ending again does not start a second
    // round. Background has no such guard and may be told repeatedly.
    m_ended = true;
  }
  for (const std::function<void(Lifecycle)>& listener : m_lifecycle) {
    try {
      listener(what);
    } catch (...) {
      report_error(std::current_exception(), what == Lifecycle::Ending ? "the end of the run" : "going to the background");
    }
  }
}

void Engine::report_error(std::exception_ptr error, const std::string& context) {
  ++m_error_count;
  m_log.error(base::format("{0}: {1}", context, describe(error)));
  // Writes the fields directly because quit() would ignore a second request: after quit(0), a
  // strict error still changes the exit status from 0 to 3.
  if (m_strict) {
    m_quit = true;
    m_exit_status = kExitStrictError;
  }
}

}  // namespace engine
