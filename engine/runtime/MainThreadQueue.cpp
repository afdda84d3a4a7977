/*
 * Callbacks gather in a vector under the mutex; each run swaps the whole vector out and works
 * through it unlocked.
 */
#include "engine/runtime/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::post(std::function<void()> callback) {
  std::lock_guard lock(m_mutex);
  m_posted.push_back(std::move(callback));
}

void MainThreadQueue::run_pending(World& world) {
  std::vector<std::function<void()>> running;
  {
    std::lock_guard lock(m_mutex);
    if (m_posted.empty()) return;
    running.swap(m_posted);
  }
  // The lock is released by now, so a callback can post without deadlock.
  for (std::function<void()>& callback : running) world.guard("a callback handed to the main thread", callback);
}

size_t MainThreadQueue::pending() const {
  std::lock_guard lock(m_mutex);
  return m_posted.size();
}

}  // namespace engine
