// What a card tap's save costs the main thread, beside 1, 50, 200 and 500 saved lives of
// realistic size: the tap changes the life being played, then asks for a save. With the writer
// thread the main thread's share is the request and the next frame's hand-over (the copy of the
// changed life); the encoding and the durable write happen on the writer, whose time per write
// is shown beside it. Two ways of tapping: "idle", where the writer is let finish between taps
// (taps far apart compared with a write), and "busy", a tap every frame (16 ms) with no waiting,
// so that with many lives the writer is always encoding while the main thread takes the next
// copy (what the main thread then pays must not grow). Prints one line per count: p50 and p99
// in milliseconds.
//
//   build/release/bench/save/tap_save_bench            200 taps per count
//   build/release/bench/save/tap_save_bench 50         50 taps per count
//   build/release/bench/save/tap_save_bench 200 500    200 taps beside 500 lives only
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "data/存档.h"
#include "data/资源.h"
#include "tests/data/SampleSaves.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

// Builds against the service with or without the writer thread, so the same file measures
// before and after.
template <class S>
constexpr bool has_writer = requires(S& s) { s.写完(); };

struct Figures {
  std::vector<double> main_thread;
  std::vector<double> writer;
  std::vector<double> busy;  // the main thread's share with a tap every frame
};

template <class S>
Figures measure(S& service, int lives, int taps, const std::string& directory) {
  资源::单例().玩家存档 = make_sample_save(lives);
  资源::单例().玩家 = nullptr;
  for (auto [key, life] : *资源::单例().玩家存档->存档字典) 资源::单例().玩家 = life;
  service.设置目录(directory);
  // The main-thread queue: the writer posts each write's outcome from its own thread.
  std::mutex queue_mutex;
  std::vector<std::function<void()>> next_frame;
  if constexpr (has_writer<S>)
    service.启用后台写入([&](std::function<void()> f) {
      std::lock_guard lock(queue_mutex);
      next_frame.push_back(std::move(f));
    });
  auto run_queue = [&] {
    std::vector<std::function<void()>> run;
    {
      std::lock_guard lock(queue_mutex);
      run.swap(next_frame);
    }
    for (auto& f : run) f();
  };

  // One tap and the next frame's start; returns the main thread's time.
  auto one_tap = [&] {
    玩家& life = *资源::单例().玩家;
    life.灵石(life.灵石() + 7);
    life.单位->寿命增加(1);
    const Clock::time_point start = Clock::now();
    service.存储数据存档();
    if constexpr (has_writer<S>) run_queue();  // the hand-over, and outcomes that arrived
    return ms(Clock::now() - start);
  };
  for (int i = 0; i < 3; ++i) {
    one_tap();
    if constexpr (has_writer<S>) (void)service.写完();
  }
  Figures figures;
  for (int i = 0; i < taps; ++i) {
    figures.main_thread.push_back(one_tap());
    const Clock::time_point handed = Clock::now();
    if constexpr (has_writer<S>) {
      (void)service.写完();
      figures.writer.push_back(ms(Clock::now() - handed));
    }
  }
  if constexpr (has_writer<S>) {
    for (int i = 0; i < taps; ++i) {
      const Clock::time_point frame = Clock::now();
      figures.busy.push_back(one_tap());
      std::this_thread::sleep_until(frame + std::chrono::milliseconds(16));
    }
    (void)service.停止后台写入();
  }
  资源::单例().玩家 = nullptr;
  资源::单例().玩家存档 = nullptr;
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  const int taps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  std::string pattern = (std::filesystem::temp_directory_path() / "xiuxian-tap-save-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 1;
  std::printf("tap save, %d taps per count (ms)%s\n", taps,
              has_writer<存档> ? "" : "; no writer thread: the main thread encodes and writes");
  std::printf("%6s  %10s  %10s  %10s  %10s  %10s  %10s\n", "lives", "idle p50", "idle p99", "write p50", "write p99",
              "busy p50", "busy p99");
  std::vector<int> counts{1, 50, 200, 500};
  if (argc > 2) {
    counts.clear();
    for (int i = 2; i < argc; ++i) counts.push_back(std::max(1, std::atoi(argv[i])));
  }
  for (int lives : counts) {
    Figures f = measure(存档::单例(), lives, taps, pattern);
    std::printf("%6d  %10.3f  %10.3f", lives, percentile(f.main_thread, 0.5), percentile(f.main_thread, 0.99));
    if (f.writer.empty())
      std::printf("  %10s  %10s  %10s  %10s\n", "-", "-", "-", "-");
    else
      std::printf("  %10.3f  %10.3f  %10.3f  %10.3f\n", percentile(f.writer, 0.5), percentile(f.writer, 0.99),
                  percentile(f.busy, 0.5), percentile(f.busy, 0.99));
    std::fflush(stdout);
  }
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
  return 0;
}
