/*
 * The headless opener records addresses in the order asked, and url_scheme reads characters up to
 * the first colon, lowering capitals as it goes.
 */
#include "engine/runtime/UrlOpener.h"

namespace engine {

bool LoggingUrlOpener::open(std::string_view url, Log& log) {
  log.info("open URL (not opened headless): " + std::string(url));
  m_opened.emplace_back(url);
  return true;
}

std::string url_scheme(std::string_view url) {
  std::string scheme;
  for (char c : url) {
    if (c == ':') return scheme;
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    const bool letter = lower >= 'a' && lower <= 'z';
    const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    // Digits and signs count only after a first letter: "h2:" gives "h2", "2h:" gives nothing.
    if (!letter && (scheme.empty() || !other)) return {};
    scheme += lower;
  }
  return {};
}

}  // namespace engine
