// Where the presentation reports a problem with the game's data that it can live with: an image
// or a sound that does not decode, a missing audio device. Each problem is reported once, never
// once a frame; the app points the sink at the log.
//
//   ImageCache images(renderer, [&log](std::string_view m) { log.error(m); });
#pragma once

#include <functional>
#include <string_view>

namespace engine {

using ProblemSink = std::function<void(std::string_view message)>;

}  // namespace engine
