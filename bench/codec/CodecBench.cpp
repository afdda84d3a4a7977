// The save codec's speed on saves of 1, 10 and 50 lives of realistic size, and the cost of the
// crash-safe write against a plain write of the same bytes.
//
//   build/release/bench/codec/codec_bench                     all figures
//   build/release/bench/codec/codec_bench --write-samples DIR writes lives-{1,10,50}.bin there,
//                                                             for the reference formatter's bench-file
#include <benchmark/benchmark.h>
#include <stdlib.h>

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

// Temporary file, flush, sync, rename over the old file, directory sync.
void DurableWrite(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = sample_bytes(static_cast<int>(state.range(0)));
  Directory directory;
  const std::string path = directory.file("cd.txt");
  for (auto _ : state)
    if (!base::write_file_durably(path, bytes)) state.SkipWithError("durable write failed");
  report(state, bytes.size());
}

// The same bytes written over the same file and synced, with no protection against a crash.
void RawWrite(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = sample_bytes(static_cast<int>(state.range(0)));
  Directory directory;
  const std::string path = directory.file("cd.txt");
  for (auto _ : state)
    if (!base::write_file_in_place(path, bytes)) state.SkipWithError("raw write failed");
  report(state, bytes.size());
}

BENCHMARK(Encode)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(Decode)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(DurableWrite)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RawWrite)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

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
