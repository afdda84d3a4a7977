// Opens links through SDL_OpenURL, for the window. SDL reports success even when no program
// opened the link (it cannot know), so every link is also written to the log.
//
//   options.url_opener = std::make_unique<engine::SdlUrlOpener>();
#pragma once

#include "engine/runtime/UrlOpener.h"

namespace engine {

class SdlUrlOpener final : public UrlOpener {
 public:
  void open(std::string_view url, Log& log) override;
};

}  // namespace engine
