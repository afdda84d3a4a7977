// One background thread that writes the newest state and nothing older. The main thread hands it
// a job (usually: encode this snapshot, write it durably); a job handed in while another runs
// waits, and a newer one replaces it, so a burst of requests costs one write after the one under
// way. Jobs run in the order handed in, one at a time, so an older state never lands after a
// newer one. Each job's outcome goes to `on_done`, on the writer thread.
//
//   base::CoalescingWriter writer([](uint64_t n, const base::Result<void>& r) { post(n, r); });
//   writer.submit([snapshot] { return write(snapshot); });
//   base::Result<void> last = writer.wait();   // everything handed in so far is on disk
//
// The browser build has no threads: there a job runs inside submit, on the caller's thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "base/Result.h"

namespace base {

class CoalescingWriter {
 public:
  using Job = std::function<Result<void>()>;
  // The job's number (as submit gave it) and its outcome. Not called for replaced jobs.
  using Done = std::function<void(uint64_t, const Result<void>&)>;

  explicit CoalescingWriter(Done on_done = {});
  // Finishes what was handed in, then stops the thread.
  ~CoalescingWriter();
  CoalescingWriter(const CoalescingWriter&) = delete;
  CoalescingWriter& operator=(const CoalescingWriter&) = delete;

  // Hands in a job, replacing one that has not started. Returns its number (1, 2, …).
  uint64_t submit(Job job);
  // Blocks until every job handed in so far has run or been replaced; returns the outcome of the
  // last one that ran (success when none has run).
  Result<void> wait();
  // The number of the last job that ran (0 before the first).
  uint64_t finished() const;
  // Jobs replaced by newer ones before they started.
  uint64_t replaced() const;

 private:
  void run();

  Done m_on_done;
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;  // a job, or the stop request
  std::condition_variable m_idle;  // a job finished
  Job m_pending;
  uint64_t m_pending_number = 0;
  uint64_t m_submitted = 0;
  uint64_t m_finished = 0;
  uint64_t m_replaced = 0;
  bool m_running = false;
  bool m_stop = false;
  Result<void> m_last;
#if !defined(__EMSCRIPTEN__)
  std::thread m_thread;
#endif
};

}  // namespace base
