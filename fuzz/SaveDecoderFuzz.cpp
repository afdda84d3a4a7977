// Fuzzes the save decoder with arbitrary bytes. Besides not crashing, hanging or leaking, a
// stream that decodes must survive our writer: what we write from the graph reads back, and
// to the same dump. The check the game runs before using a save runs on every decoded graph
// too: it must never crash, whatever the graph.
#include <cstdio>
#include <cstdlib>
#include <span>

#include "data/存档校验.h"
#include "data/存档格式.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto save = 解码存档(std::span<const uint8_t>(data, size));
  if (!save) return 0;
  (void)校验存档(**save);
  base::nrbf::DumpLimits limits;
  limits.max_bytes = size_t{64} << 20;  // arrays print in full at every use
  auto first = 存档转JSON(**save, limits);
  const std::vector<uint8_t> written = 编码存档(**save);
  释放存档(*save);

  auto again = 解码存档(written);
  if (!again) {
    std::fprintf(stderr, "a written graph does not read back: %s\n", again.error().c_str());
    std::abort();
  }
  if (first) {
    auto second = 存档转JSON(**again, limits);
    if (!second || *second != *first) {
      std::fprintf(stderr, "the graph changed in writing\n");
      std::abort();
    }
  }
  释放存档(*again);
  return 0;
}
