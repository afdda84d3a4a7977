// The save codec's speed on saves of 1, 10 and 50 lives of realistic size, and the cost of the
// crash-safe write against a plain write of the same bytes. bench/codec/compare-with-reference.sh
// puts these beside the reference formatter's figures for the same files.
//
//   build/release/bench/codec/codec_bench                     all figures
//   build/release/bench/codec/codec_bench --write-samples DIR writes lives-{1,10,50}.bin there,
//                                                             for the reference formatter's bench-file
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/DurableFile.h"
#include "data/存档格式.h"
#include "tests/data/SampleSaves.h"

namespace {

const std::vector<uint8_t>& sample_bytes(int lives) {
  static std::map<int, std::vector<uint8_t>> cache;
  auto& bytes = cache[lives];
  if (bytes.empty()) {
    auto save = make_sample_save(lives);
    bytes = 编码存档(*save);
  }
  return bytes;
}

void report(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["bytes"] = static_cast<double>(bytes);
}

void Encode(benchmark::State& state) {
  const auto lives = static_cast<int>(state.range(0));
  auto save = 解码存档(sample_bytes(lives)).value();
  size_t size = 0;
  for (auto _ : state) {
    std::vector<uint8_t> bytes = 编码存档(*save);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  report(state, size);
  释放存档(save);
}

void Decode(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = sample_bytes(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto save = 解码存档(bytes);
    if (!save) state.SkipWithError(save.error().c_str());
    benchmark::DoNotOptimize(save->get());
    state.PauseTiming();  // freeing the graph is not part of reading it
    save->reset();
    state.ResumeTiming();
  }
  report(state, bytes.size());
}

class Directory {
 public:
  Directory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "xiuxian-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) m_path = pattern;
  }
  ~Directory() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  std::string file(const char* name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

// The same bytes written over an existing file of the same size and synced: no block is freed
// or allocated, the strictest baseline there is.
bool overwrite_in_place(const std::string& path, const std::vector<uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  bool ok = fd >= 0;
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    ok = n > 0;
    done += ok ? static_cast<size_t>(n) : 0;
  }
  ok = ok && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  return ok;
}

double milliseconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The crash-safe write (temporary file, flush, sync, rename over the old file, directory sync)
// against the raw write of the same bytes (open with truncation, write, sync) and an overwrite
// in place. The three alternate within each iteration, so that other processes' disk traffic
// weighs on all of them alike; the counters are medians in milliseconds.
void Write(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = sample_bytes(static_cast<int>(state.range(0)));
  Directory directory;
  const std::string durable = directory.file("cd.txt");
  const std::string raw = directory.file("raw.txt");
  const std::string overwrite = directory.file("overwrite.txt");
  if (!base::write_file_in_place(raw, bytes) || !base::write_file_in_place(overwrite, bytes))
    state.SkipWithError("cannot create the files");
  std::vector<double> durable_ms, raw_ms, overwrite_ms;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!base::write_file_durably(durable, bytes)) state.SkipWithError("durable write failed");
    durable_ms.push_back(milliseconds_since(start));
    start = std::chrono::steady_clock::now();
    if (!base::write_file_in_place(raw, bytes)) state.SkipWithError("raw write failed");
    raw_ms.push_back(milliseconds_since(start));
    start = std::chrono::steady_clock::now();
    if (!overwrite_in_place(overwrite, bytes)) state.SkipWithError("overwrite failed");
    overwrite_ms.push_back(milliseconds_since(start));
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["durable_ms"] = median(durable_ms);
  state.counters["raw_ms"] = median(raw_ms);
  state.counters["overwrite_ms"] = median(overwrite_ms);
  state.counters["durable_per_raw"] = median(durable_ms) / median(raw_ms);
}

BENCHMARK(Encode)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(Decode)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(Write)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

int write_samples(const std::string& directory) {
  for (int lives : {1, 10, 50}) {
    const std::string path = directory + "/lives-" + std::to_string(lives) + ".bin";
    if (!base::write_file_durably(path, sample_bytes(lives))) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s %zu bytes\n", path.c_str(), sample_bytes(lives).size());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-samples") == 0) return write_samples(argv[2]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
