/*
 * Runs jobs at their due times, in seconds of game time or of the steady clock since m_start.
 * schedule files a job in m_jobs under its due time and a sequence number, so the first entry is
 * the next to run and equal times keep their scheduling order. On Emscripten advance_to runs due
 * jobs itself; elsewhere a thread in run does, and advance_to on the game clock blocks until none
 * is due or running. m_mutex guards the shared state and is released while a job runs, so a job
 * may call schedule.
 */
#include "ads/SimulatedAdWorker.h"

#include <algorithm>

#if defined(__EMSCRIPTEN__)

SimulatedAdWorker::SimulatedAdWorker(AdClock clock) : m_clock(clock) {}

SimulatedAdWorker::~SimulatedAdWorker() = default;

void SimulatedAdWorker::advance_to(double now) {
  std::unique_lock lock(m_mutex);
  if (m_clock == AdClock::Game) m_game_now = std::max(m_game_now, now);
  while (!m_jobs.empty() && m_jobs.begin()->first.first <= now_locked()) {
    std::function<void()> job = std::move(m_jobs.begin()->second);
    m_jobs.erase(m_jobs.begin());
    lock.unlock();
    job();
    lock.lock();
  }
}

void SimulatedAdWorker::run() {}

#else

SimulatedAdWorker::SimulatedAdWorker(AdClock clock) : m_clock(clock), m_thread([this] { run(); }) {}

SimulatedAdWorker::~SimulatedAdWorker() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
    // Jobs not yet started are dropped; one already running finishes before join returns.
    m_jobs.clear();
  }
  m_wake.notify_all();
  m_done.notify_all();
  m_thread.join();
}

#endif

void SimulatedAdWorker::schedule(double delay_seconds, std::function<void()> job, double game_now) {
  {
    std::lock_guard lock(m_mutex);
    double start = now_locked();
    if (m_clock == AdClock::Game) start = std::max(start, game_now);
    // With the game clock at 10, a game_now of 12 and a delay of 5, the job is due at 17; a
    // negative delay counts as zero.
    double due = start + std::max(0.0, delay_seconds);
    m_jobs.emplace(std::pair(due, m_sequence++), std::move(job));
  }
  m_wake.notify_all();
}

#if !defined(__EMSCRIPTEN__)
void SimulatedAdWorker::advance_to(double now) {
  if (m_clock != AdClock::Game) return;
  std::unique_lock lock(m_mutex);
  m_game_now = std::max(m_game_now, now);
  m_wake.notify_all();
  m_done.wait(lock, [this] { return m_stop || idle_locked(); });
}
#endif

double SimulatedAdWorker::now() const {
  std::lock_guard lock(m_mutex);
  return now_locked();
}

size_t SimulatedAdWorker::pending() const {
  std::lock_guard lock(m_mutex);
  return m_jobs.size();
}

double SimulatedAdWorker::now_locked() const {
  if (m_clock == AdClock::Game) return m_game_now;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

// Nothing running and nothing due: what advance_to waits for.
bool SimulatedAdWorker::idle_locked() const {
  return !m_running && (m_jobs.empty() || m_jobs.begin()->first.first > m_game_now);
}

#if !defined(__EMSCRIPTEN__)
void SimulatedAdWorker::run() {
  std::unique_lock lock(m_mutex);
  while (!m_stop) {
    if (m_jobs.empty()) {
      m_wake.wait(lock);
      continue;
    }
    double due = m_jobs.begin()->first.first;
    if (m_clock == AdClock::Game) {
      if (due > m_game_now) {
        m_done.notify_all();
        m_wake.wait(lock);
        continue;
      }
    } else if (due > now_locked()) {
      m_wake.wait_until(lock, m_start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                            std::chrono::duration<double>(due)));
      continue;
    }
    std::function<void()> job = std::move(m_jobs.begin()->second);
    m_jobs.erase(m_jobs.begin());
    // Set before the lock is released, since the job has left m_jobs and idle_locked would
    // otherwise count it as finished.
    m_running = true;
    lock.unlock();
    job();
    lock.lock();
    m_running = false;
    if (idle_locked()) m_done.notify_all();
  }
}
#endif
