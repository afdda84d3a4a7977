/*
 * Defaults for presentations without a window: screenshot fails with an error naming the file, and
 * simulate calls the engine directly.
 */
#include "engine/runtime/Presentation.h"

#include "engine/runtime/Engine.h"

namespace engine {

base::Result<void> Presentation::screenshot(Engine&, const std::filesystem::path& file) {
  return base::fail("cannot write " + file.string() + ": this presentation draws nothing");
}

void Presentation::simulate(Engine& engine, PlatformEvent event) { engine.platform_event(event); }

}  // namespace engine
