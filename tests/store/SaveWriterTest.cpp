// The save service with its writer thread: saves asked for in one frame are one write of the
// final state, a later state never lands before an earlier one, flushing waits for the newest
// state to be on disk, and a failed write comes back to the main thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Error.h"
#include "data/存档.h"
#include "data/存档格式.h"
#include "data/资源.h"
#include "framework/单例重置.h"
#include "tests/runtime/TempDir.h"
#include "tests/store/PlayableLife.h"

namespace {

using testing_support::TempDir;

// Records the stones of the life in every file written, and can hold a write at its sync until
// the test lets it go, or fail it.
class WatchedOps : public base::FileOps {
 public:
  int write(int fd, const uint8_t* data, size_t size) override {
    auto save = 解码存档(std::span(data, size));
    std::lock_guard lock(m_mutex);
    m_written.push_back(save ? save.value()->存档字典->at("2024-03-03-01:00:00")->灵石() : -1);
    if (save) 释放存档(save.value());
    return FileOps::write(fd, data, size);
  }
  int sync(int fd) override {
    std::unique_lock lock(m_mutex);
    ++m_syncs_started;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_hold; });
    return m_fail ? EIO : FileOps::sync(fd);
  }
  void hold() {
    std::lock_guard lock(m_mutex);
    m_hold = true;
  }
  void let_go() {
    std::lock_guard lock(m_mutex);
    m_hold = false;
    m_changed.notify_all();
  }
  void wait_for_syncs(int n) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_syncs_started >= n; });
  }
  void fail(bool on) {
    std::lock_guard lock(m_mutex);
    m_fail = on;
  }
  std::vector<int64_t> written() {
    std::lock_guard lock(m_mutex);
    return m_written;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_hold = false;
  bool m_fail = false;
  int m_syncs_started = 0;
  std::vector<int64_t> m_written;
};

class SaveWriterTest : public ::testing::Test {
 protected:
  SaveWriterTest() {
    存档::单例().设置目录(dir.path());
    存档::单例().设置文件操作(&ops);
    资源::单例().玩家存档 = 存档::单例().读取数据存档();
    auto life = playable_life("2024-03-03-01:00:00");
    资源::单例().玩家存档->存档字典->add("2024-03-03-01:00:00", life);
    资源::单例().玩家 = life;
    存档::单例().启用后台写入([this](std::function<void()> f) {
      std::lock_guard lock(m_queue_mutex);
      m_queue.push_back(std::move(f));
    });
  }
  ~SaveWriterTest() override {
    ops.let_go();
    (void)存档::单例().停止后台写入();
    重置所有单例();
  }

  // The start of the next frame: what was posted to the main thread runs.
  void next_frame() {
    std::vector<std::function<void()>> run;
    {
      std::lock_guard lock(m_queue_mutex);
      run.swap(m_queue);
    }
    for (auto& f : run) f();
  }
  void set_stones(int64_t stones) { 资源::单例().玩家->灵石(stones); }
  int64_t stones_on_disk() {
    存档 fresh;
    fresh.设置目录(dir.path());
    auto save = fresh.读取数据存档();
    return save->存档字典->at("2024-03-03-01:00:00")->灵石();
  }

  TempDir dir;
  WatchedOps ops;
  std::mutex m_queue_mutex;
  std::vector<std::function<void()>> m_queue;
};

TEST_F(SaveWriterTest, TenSavesInOneFrameAreOneWriteOfTheFinalState) {
  for (int64_t n = 1; n <= 10; ++n) {
    set_stones(n);
    存档::单例().存储数据存档();
  }
  EXPECT_TRUE(ops.written().empty());  // nothing is written inside the frame
  next_frame();
  ASSERT_TRUE(存档::单例().写完());
  EXPECT_EQ(ops.written(), (std::vector<int64_t>{10}));
  EXPECT_EQ(stones_on_disk(), 10);
  EXPECT_EQ(存档::单例().状态().已写入, 1u);
  EXPECT_EQ(存档::单例().状态().失败, "");
}

TEST_F(SaveWriterTest, SavesWhileAWriteIsUnderWayAreOneWriteAfterItAndNeverOutOfOrder) {
  ops.hold();
  set_stones(1);
  存档::单例().存储数据存档();
  next_frame();
  ops.wait_for_syncs(1);  // the first write is at its sync
  for (int64_t n = 2; n <= 6; ++n) {
    set_stones(n);
    存档::单例().存储数据存档();
    next_frame();  // one hand-over per frame; each replaces the one waiting
  }
  ops.let_go();
  ASSERT_TRUE(存档::单例().写完());
  EXPECT_EQ(ops.written(), (std::vector<int64_t>{1, 6}));
  EXPECT_EQ(stones_on_disk(), 6);
}

TEST_F(SaveWriterTest, FlushingWaitsForTheWriteUnderWayAndHandsOverWhatIsPending) {
  ops.hold();
  set_stones(1);
  存档::单例().存储数据存档();
  next_frame();
  ops.wait_for_syncs(1);
  set_stones(2);
  存档::单例().存储数据存档();  // asked for, not yet handed over: quitting comes first
  std::thread release([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ops.let_go();
  });
  ASSERT_TRUE(存档::单例().写完());
  release.join();
  EXPECT_EQ(ops.written(), (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(stones_on_disk(), 2);
}

TEST_F(SaveWriterTest, AFailedWriteComesBackToTheMainThreadAndTheNextOneClearsIt) {
  std::vector<std::string> told;
  存档::单例().设置状态监听([&](const 存档状态& s) { told.push_back(s.失败); });
  ops.fail(true);
  set_stones(1);
  存档::单例().存储数据存档();
  next_frame();
  (void)存档::单例().写完();
  EXPECT_NE(存档::单例().状态().失败.find("Input/output error"), std::string::npos) << 存档::单例().状态().失败;
  // The writer's own report reaches the main thread's queue too; it is not told twice.
  EXPECT_NO_THROW(next_frame());

  ops.fail(false);
  set_stones(2);
  存档::单例().存储数据存档();
  next_frame();
  ops.wait_for_syncs(2);
  // Without flushing, the outcome arrives through the queue.
  for (int i = 0; i < 200 && 存档::单例().状态().已写入 < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    next_frame();
  }
  EXPECT_EQ(存档::单例().状态().已写入, 2u);
  EXPECT_EQ(存档::单例().状态().失败, "");
  // The listener heard the failure, then its clearing.
  EXPECT_NE(std::find_if(told.begin(), told.end(), [](const std::string& s) { return !s.empty(); }), told.end());
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), "");
}

TEST_F(SaveWriterTest, AFailureArrivingThroughTheQueueIsThrownThereForTheFrameLoopToReport) {
  ops.fail(true);
  set_stones(1);
  存档::单例().存储数据存档();
  next_frame();
  ops.wait_for_syncs(1);
  bool thrown = false;
  for (int i = 0; i < 200 && !thrown; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    try {
      next_frame();
    } catch (const base::DataError& e) {
      thrown = true;
      EXPECT_NE(std::string(e.what()).find("the game was not saved"), std::string::npos);
    }
  }
  EXPECT_TRUE(thrown);
  EXPECT_NE(存档::单例().状态().失败, "");
}

}  // namespace
