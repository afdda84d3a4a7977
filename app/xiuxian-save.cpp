// xiuxian-save: the save-file tool for players and modders.
//
//   xiuxian-save dump FILE          the whole graph as canonical JSON
//   xiuxian-save check FILE         "OK", or the first error (exit 1): where the bytes stop
//                                   decoding, or the first fault of a decoded save, as the game
//                                   checks it before using it
//   xiuxian-save roundtrip IN OUT   read IN and write it again to OUT
//   xiuxian-save bench FILE [N]     decode, encode and write N times; one JSON line of medians
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/DurableFile.h"
#include "base/Format.h"
#include "data/存档校验.h"
#include "data/存档格式.h"

namespace {

int usage() {
  std::fputs(
      "usage: xiuxian-save dump FILE\n"
      "       xiuxian-save check FILE\n"
      "       xiuxian-save roundtrip IN OUT\n"
      "       xiuxian-save bench FILE [N]\n",
      stderr);
  return 2;
}

std::span<const uint8_t> as_bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Reads and decodes a save file; prints the reason and returns null when it cannot.
std::shared_ptr<存档数据> load(const std::string& path, std::FILE* report) {
  auto text = base::read_file(path);
  if (!text) {
    std::fprintf(report, "%s: %s\n", path.c_str(), text.error().c_str());
    return nullptr;
  }
  auto save = 解码存档(as_bytes(*text));
  if (!save) {
    std::fprintf(report, "%s: %s\n", path.c_str(), save.error().c_str());
    return nullptr;
  }
  return std::move(save.value());
}

int dump(const std::string& path) {
  auto save = load(path, stderr);
  if (!save) return 1;
  auto json = 存档转JSON(*save);
  释放存档(save);
  if (!json) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), json.error().c_str());
    return 1;
  }
  std::fwrite(json->data(), 1, json->size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int check(const std::string& path) {
  auto save = load(path, stdout);
  if (!save) return 1;
  base::Result<void> sound = 校验存档(*save);
  释放存档(save);
  if (!sound) {
    std::printf("%s: %s\n", path.c_str(), sound.error().c_str());
    return 1;
  }
  std::puts("OK");
  return 0;
}

int roundtrip(const std::string& in, const std::string& out) {
  auto save = load(in, stderr);
  if (!save) return 1;
  const std::vector<uint8_t> bytes = 编码存档(*save);
  释放存档(save);
  auto written = base::write_file_durably(out, bytes);
  if (!written) {
    std::fprintf(stderr, "%s\n", written.error().c_str());
    return 1;
  }
  return 0;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <class F>
double time_ms(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int bench(const std::string& path, int runs) {
  auto text = base::read_file(path);
  if (!text) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), text.error().c_str());
    return 1;
  }
  const std::span<const uint8_t> input = as_bytes(*text);
  std::vector<double> decode_ms, encode_ms, durable_ms, raw_ms;
  // Each operation in a loop of its own, as the reference formatter's bench-file times them.
  std::shared_ptr<存档数据> kept;
  for (int i = 0; i < runs; ++i) {
    base::Result<std::shared_ptr<存档数据>> save = std::shared_ptr<存档数据>();
    decode_ms.push_back(time_ms([&] { save = 解码存档(input); }));
    if (!save) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), save.error().c_str());
      return 1;
    }
    if (kept) 释放存档(*save);
    else kept = std::move(save.value());
  }
  std::vector<uint8_t> bytes;
  for (int i = 0; i < runs; ++i) encode_ms.push_back(time_ms([&] { bytes = 编码存档(*kept); }));
  释放存档(kept);

  // The writes go to a fresh directory beside the other temporary files (TMPDIR).
  std::string directory = (std::filesystem::temp_directory_path() / "xiuxian-save-bench-XXXXXX").string();
  if (!::mkdtemp(directory.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string durable = directory + "/cd.txt";
  const std::string raw = directory + "/raw.txt";
  bool ok = base::write_file_in_place(raw, bytes).ok();
  for (int i = 0; ok && i < runs; ++i) {
    durable_ms.push_back(time_ms([&] { ok = base::write_file_durably(durable, bytes).ok(); }));
    if (ok) raw_ms.push_back(time_ms([&] { ok = base::write_file_in_place(raw, bytes).ok(); }));
  }
  std::error_code ignored;
  std::filesystem::remove_all(directory, ignored);
  if (!ok) {
    std::fprintf(stderr, "writing in %s failed\n", directory.c_str());
    return 1;
  }
  std::printf("{\"bytes\":%zu,\"decode_ms\":%.3f,\"encode_ms\":%.3f,\"durable_write_ms\":%.3f,\"raw_write_ms\":%.3f}\n",
              input.size(), median(decode_ms), median(encode_ms), median(durable_ms), median(raw_ms));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string command = argv[1];
  if (command == "dump" && argc == 3) return dump(argv[2]);
  if (command == "check" && argc == 3) return check(argv[2]);
  if (command == "roundtrip" && argc == 4) return roundtrip(argv[2], argv[3]);
  if (command == "bench" && (argc == 3 || argc == 4)) {
    const int runs = argc == 4 ? std::atoi(argv[3]) : 20;
    if (runs < 1) return usage();
    return bench(argv[2], runs);
  }
  return usage();
}
