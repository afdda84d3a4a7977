/*
 * Submitting fills a single pending slot under the mutex, and the run loop empties it, runs the
 * job unlocked, reports the outcome and then publishes it for waiters. The threaded build runs
 * that loop on its own thread until destruction; the browser build enters it from each submit.
 */
#include "base/CoalescingWriter.h"

#include <exception>
#include <utility>

namespace base {

#if defined(__EMSCRIPTEN__)

CoalescingWriter::CoalescingWriter(Done on_done) : m_on_done(std::move(on_done)) {}

CoalescingWriter::~CoalescingWriter() = default;

uint64_t CoalescingWriter::submit(Job job) {
  {
    std::lock_guard lock(m_mutex);
    m_pending = std::move(job);
    m_pending_number = ++m_submitted;
  }
  m_stop = true;  // run() returns once the job handed in has run
  run();
  m_stop = false;
  return m_submitted;
}

#else

CoalescingWriter::CoalescingWriter(Done on_done) : m_on_done(std::move(on_done)) {
  m_thread = std::thread([this] { run(); });
}

CoalescingWriter::~CoalescingWriter() {
  {
    std::lock_guard lock(m_mutex);
    // Set under the mutex, so the thread cannot miss it between testing its condition and going to
    // sleep.
    m_stop = true;
  }
  m_wake.notify_all();
  m_thread.join();
}

uint64_t CoalescingWriter::submit(Job job) {
  uint64_t number = 0;
  {
    std::lock_guard lock(m_mutex);
    // A job already taken by the loop has left the slot and is not counted: with 1 running,
    // submitting 2 and 3 drops 2.
    if (m_pending) ++m_replaced;
    m_pending = std::move(job);
    number = ++m_submitted;
    m_pending_number = number;
  }
  m_wake.notify_one();
  return number;
}

#endif

Result<void> CoalescingWriter::wait() {
  std::unique_lock lock(m_mutex);
  m_idle.wait(lock, [this] { return !m_pending && !m_running; });
  return m_last;
}

uint64_t CoalescingWriter::finished() const {
  std::lock_guard lock(m_mutex);
  return m_finished;
}

uint64_t CoalescingWriter::replaced() const {
  std::lock_guard lock(m_mutex);
  return m_replaced;
}

void CoalescingWriter::run() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_pending || m_stop; });
    // The stop request still lets the last job run: quitting waits for the newest state.
    if (!m_pending) return;
    Job job = std::move(m_pending);
    m_pending = nullptr;
    const uint64_t number = m_pending_number;
    // Raised under the same lock that emptied the slot, so wait never mistakes a job in progress
    // for idle.
    m_running = true;
    lock.unlock();

    Result<void> outcome;
    try {
      outcome = job();
    } catch (const std::exception& e) {
      outcome = fail(e.what());
    } catch (...) {
      outcome = fail("an unknown error");
    }
    job = nullptr;  // what the job holds (a snapshot) is let go here, off the main thread
    // Called unlocked but before the job counts as finished, so wait returns after this callback;
    // calling wait from inside it would block forever.
    if (m_on_done) m_on_done(number, outcome);

    lock.lock();
    m_running = false;
    m_finished = number;
    m_last = std::move(outcome);
    m_idle.notify_all();
  }
}

}  // namespace base
