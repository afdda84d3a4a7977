// Opening a link in whatever the device has for it (a browser, a messaging client). Headless
// runs must not start programs, so the headless opener only logs the address; the window's
// opener hands it to SDL_OpenURL. Engine::open_url refuses addresses with control characters
// or spaces before any opener sees them.
//
//   engine.open_url("https://example.org/group?key=...");
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Log.h"

namespace engine {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // `log` is the engine's log, for a line about what happened.
  virtual void open(std::string_view url, Log& log) = 0;
};

// Logs "open URL (not opened headless): …" and remembers what it was asked to open.
class LoggingUrlOpener final : public UrlOpener {
 public:
  void open(std::string_view url, Log& log) override;
  const std::vector<std::string>& opened() const { return m_opened; }

 private:
  std::vector<std::string> m_opened;
};

}  // namespace engine
