/*
 * Drives a writer that runs submitted jobs away from the calling thread, lets a newer job take the
 * place of one still waiting, and reports each finished job's number and result to a callback. One
 * test holds the first job on a condition variable; the other relies on the destructor to finish
 * the work.
 */
#include "base/CoalescingWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

TEST(CoalescingWriter, JobsHandedInWhileOneRunsCollapseIntoTheNewestAndRunInOrder) {
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false, go = false;
  std::vector<int> ran;
  std::vector<uint64_t> done;
  base::CoalescingWriter writer([&](uint64_t n, const base::Result<void>&) {
    std::lock_guard lock(mutex);
    done.push_back(n);
  });
  writer.submit([&]() -> base::Result<void> {
    std::unique_lock lock(mutex);
    started = true;
    changed.notify_all();
    changed.wait(lock, [&] { return go; });
    ran.push_back(1);
    return {};
  });
  {
    // Job 1 must really be running before more are handed in; still waiting, it could be replaced
    // itself.
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return started; });
  }
  for (int k = 2; k <= 5; ++k)
    writer.submit([&, k]() -> base::Result<void> {
      std::lock_guard lock(mutex);
      ran.push_back(k);
      return k == 5 ? base::Result<void>(base::fail("disk full")) : base::Result<void>();
    });
  {
    std::lock_guard lock(mutex);
    go = true;
  }
  changed.notify_all();
  base::Result<void> last = writer.wait();
  EXPECT_FALSE(last);
  EXPECT_EQ(last.error(), "disk full");
  EXPECT_EQ(ran, (std::vector<int>{1, 5}));
  EXPECT_EQ(done, (std::vector<uint64_t>{1, 5}));
  EXPECT_EQ(writer.finished(), 5u);
  // Jobs 2, 3 and 4 gave way to 5, while finished() is the newest job's number, not a count of
  // runs.
  EXPECT_EQ(writer.replaced(), 3u);
}

TEST(CoalescingWriter, StoppingRunsTheJobStillWaitingAndAThrownJobIsAFailure) {
  std::atomic<int> runs{0};
  base::Result<void> outcome;
  {
    base::CoalescingWriter writer([&](uint64_t, const base::Result<void>& r) { outcome = r; });
    writer.submit([&]() -> base::Result<void> {
      ++runs;
      throw std::runtime_error("encoder broke");
    });
  }
  EXPECT_EQ(runs.load(), 1);
  EXPECT_FALSE(outcome);
  EXPECT_EQ(outcome.error(), "encoder broke");
}

}  // namespace
