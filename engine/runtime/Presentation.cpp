#include "engine/runtime/Presentation.h"

namespace engine {

base::Result<void> Presentation::screenshot(Engine&, const std::filesystem::path& file) {
  return base::fail("cannot write " + file.string() + ": this presentation draws nothing");
}

}  // namespace engine
