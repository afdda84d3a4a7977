// A main-thread queue for tests that run without the frame loop: any thread posts, the test's
// own thread runs what was posted, in order.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

class JobQueue {
 public:
  void post(std::function<void()> job) {
    std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
  }
  // Runs what is queued now; jobs posted meanwhile wait for the next run.
  size_t run() {
    std::vector<std::function<void()>> jobs;
    {
      std::lock_guard lock(m_mutex);
      jobs.swap(m_jobs);
    }
    for (auto& job : jobs) job();
    return jobs.size();
  }
  size_t size() const {
    std::lock_guard lock(m_mutex);
    return m_jobs.size();
  }
  auto poster() {
    return [this](std::function<void()> job) { post(std::move(job)); };
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<std::function<void()>> m_jobs;
};
