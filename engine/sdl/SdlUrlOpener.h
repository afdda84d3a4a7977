// Opens links for the window. SDL_OpenURL cannot always tell whether a program took the link
// (on Linux it hands every link to xdg-open and answers success), so on a Linux desktop the
// opener first asks whether anything handles the link's scheme and answers false when nothing
// does, without starting anything. Windows and macOS answer for themselves. In a browser only
// web links are opened, each in a new tab (window.open), and a tab the page was not allowed to
// open counts as not opened; a page cannot tell whether the device has a program for any other
// scheme, so those are not tried. Every link tried is written to the log.
//
//   options.url_opener = std::make_unique<engine::SdlUrlOpener>();
#pragma once

#include <memory>

#include "engine/runtime/LinkHandlers.h"
#include "engine/runtime/UrlOpener.h"

namespace engine {

class SdlUrlOpener final : public UrlOpener {
 public:
  // The platform's own check: XdgLinkHandlers of the process's environment on Linux, none
  // elsewhere.
  SdlUrlOpener();
  // `handlers` is asked before every link (none: SDL's answer alone counts).
  explicit SdlUrlOpener(std::unique_ptr<LinkHandlers> handlers) : m_handlers(std::move(handlers)) {}

  bool open(std::string_view url, Log& log) override;

 private:
  std::unique_ptr<LinkHandlers> m_handlers;
};

}  // namespace engine
