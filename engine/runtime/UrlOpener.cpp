#include "engine/runtime/UrlOpener.h"

namespace engine {

void LoggingUrlOpener::open(std::string_view url, Log& log) {
  log.info("open URL (not opened headless): " + std::string(url));
  m_opened.emplace_back(url);
}

}  // namespace engine
