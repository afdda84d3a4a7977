// The simulated SDK's own thread: it runs jobs after a delay, as a network SDK answers a request
// some time after it was made. The delays count on one of two clocks. On the wall clock the
// thread sleeps by itself (the game in a window). On the game clock time only moves when the
// frame loop calls advance_to, which returns once every job due by then has run; so a headless
// run with one seed sees every answer in the same frame, run after run.
//
//   SimulatedAdWorker worker(AdClock::Game);
//   worker.schedule(2.0, [] { /* on the worker thread */ });
//   worker.advance_to(1.0);   // nothing yet
//   worker.advance_to(2.0);   // the job has run when this returns
//
// The browser build has no threads: there the jobs that are due run inside advance_to, on the
// caller's thread, whichever the clock.
#pragma once

#include <condition_variable>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

enum class AdClock { Wall, Game };

class SimulatedAdWorker {
 public:
  explicit SimulatedAdWorker(AdClock clock);
  // Stops the thread; jobs that have not run are dropped.
  ~SimulatedAdWorker();
  SimulatedAdWorker(const SimulatedAdWorker&) = delete;
  SimulatedAdWorker& operator=(const SimulatedAdWorker&) = delete;

  AdClock clock() const { return m_clock; }

  // Runs `job` on the worker thread once `delay_seconds` have passed on the clock. Jobs run one
  // at a time, by due time and then in the order they were scheduled. On the game clock the
  // delay counts from `game_now` when it is later than the clock's own time: the frame's time is
  // ahead of the clock until the next advance_to. Any thread.
  void schedule(double delay_seconds, std::function<void()> job, double game_now = 0);

  // Game clock: moves the time forward to `now` (never back) and returns once every job due by
  // then has run, including jobs those jobs scheduled. Wall clock: does nothing. Never call it
  // from a job.
  void advance_to(double now);

  // Seconds on the clock: the last time given to advance_to, or the wall time since start.
  double now() const;

  size_t pending() const;

 private:
  void run();
  double now_locked() const;
  bool idle_locked() const;

  const AdClock m_clock;
  const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_done;
  std::map<std::pair<double, uint64_t>, std::function<void()>> m_jobs;
  uint64_t m_sequence = 0;
  double m_game_now = 0;
  bool m_running = false;
  [[maybe_unused]] bool m_stop = false;  // unused where there is no thread
#if !defined(__EMSCRIPTEN__)
  std::thread m_thread;  // last: started once everything above exists
#endif
};
