// Work handed to the main thread. Other threads (an advertising SDK's callbacks, a file
// loader) post callbacks from anywhere; the frame loop runs them at the very start of the next
// frame, in the order posted, on the main thread. Nothing else in the engine is thread-safe.
//
//   queue.post([this] { on_reward(); });   // any thread
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class MainThreadQueue {
 public:
  void post(std::function<void()> callback);
  // Runs what was posted before this call; a callback's error goes to the world's error
  // handler and the rest still run. Callbacks posted while running wait for the next frame.
  void run_pending(World& world);
  size_t pending() const;

 private:
  mutable std::mutex m_mutex;
  std::vector<std::function<void()>> m_posted;
};

}  // namespace engine
