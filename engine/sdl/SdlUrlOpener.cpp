/*
 * One attempt per link: open() refuses up front when it knows the scheme has no taker, hands the
 * link to the browser or SDL otherwise, and logs the outcome with the address.
 */
#include "engine/sdl/SdlUrlOpener.h"

#include <SDL.h>

#include <string>

#include "engine/sdl/Browser.h"

namespace engine {

SdlUrlOpener::SdlUrlOpener() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  m_handlers = std::make_unique<XdgLinkHandlers>(XdgLinkHandlers::current_environment());
#endif
}

bool SdlUrlOpener::open(std::string_view url, Log& log) {
  // A string_view need not end in a zero byte, and SDL_OpenURL takes a C string.
  std::string address(url);
  const std::string scheme = url_scheme(url);
  if constexpr (browser::is_browser()) {
    if (scheme != "https" && scheme != "http") {
      log.info("not opened: a page cannot tell whether the device opens \"" + scheme + "\" links: " + address);
      return false;
    }
    log.info("open URL in a new tab: " + address);
    if (!browser::open_page(address)) {
      log.error("the browser opened no tab for " + address + " (pop-ups refused?)");
      return false;
    }
    return true;
  }
  // Without a handler check every scheme goes on to SDL, whose answer alone decides.
  if (m_handlers && !m_handlers->has_handler(scheme)) {
    log.info("not opened: nothing here opens \"" + scheme + "\" links: " + address);
    return false;
  }
  log.info("open URL: " + address);
  if (SDL_OpenURL(address.c_str()) != 0) {
    log.error("could not open " + address + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
