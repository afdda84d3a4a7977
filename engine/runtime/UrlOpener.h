// Opening a link in whatever the device has for it (a browser, a messaging client). Headless
// runs must not start programs, so the headless opener only logs the address; the window's
// opener hands it to the platform (engine/sdl/SdlUrlOpener.h). Engine::open_url refuses
// addresses with control characters or spaces before any opener sees them.
//
//   if (!engine.open_url(deep_link) && !engine.open_url(web_page)) tell_the_player();
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Log.h"

namespace engine {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // True when a program took the link, as far as the platform can tell; false when nothing
  // could open it, so that the caller may try another link or say so. `log` is the engine's
  // log, for a line about what happened.
  virtual bool open(std::string_view url, Log& log) = 0;
};

// Logs "open URL (not opened headless): …", remembers what it was asked to open and answers
// true, as a device that has a program for every link would.
class LoggingUrlOpener final : public UrlOpener {
 public:
  bool open(std::string_view url, Log& log) override;
  const std::vector<std::string>& opened() const { return m_opened; }

 private:
  std::vector<std::string> m_opened;
};

// The scheme of a link in lower case ("https" of "HTTPS://x.org"), or empty when the link does
// not begin with a scheme (a letter, then letters, digits, '+', '-' or '.', then ':').
std::string url_scheme(std::string_view url);

}  // namespace engine
