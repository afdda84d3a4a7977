/*
 * Decodes stored reference streams and compares their JSON dumps with the stored ones, then
 * encodes each save and decodes it again to see that the dump is unchanged. Dumps are compared
 * instead of bytes because the writer may lay out equal strings differently from the formatter;
 * the empty save is the case where the bytes must match too.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/存档格式.h"

namespace {

std::string read_text(const std::string& path) {
  // Binary mode keeps line endings and zero bytes as they are, which the .bin files need.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<uint8_t> read_bytes(const std::string& path) {
  const std::string text = read_text(path);
  // Converting char to uint8_t keeps the bit pattern: a byte 0xFF held as -1 becomes 255.
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Base names; each needs a .bin and a .json file among the fixtures.
const char* const kStreams[] = {"empty", "one-life", "three-lives", "rich-life", "edge-values", "shared-records"};

class ReferenceStream : public testing::TestWithParam<const char*> {};

TEST_P(ReferenceStream, DecodesToItsDumpAndWritesBackToTheSameDump) {
  const std::string base = std::string(XIUXIAN_FIXTURES) + "/nrbf/" + GetParam();
  const std::vector<uint8_t> bytes = read_bytes(base + ".bin");
  const std::string expected = read_text(base + ".json");
  // A file that cannot be opened reads as empty, so this stops before a misleading decode error.
  ASSERT_FALSE(bytes.empty());

  auto save = 解码存档(bytes);
  ASSERT_TRUE(save) << save.error();
  auto dump = 存档转JSON(**save);
  ASSERT_TRUE(dump) << dump.error();
  EXPECT_EQ(*dump, expected);

  const std::vector<uint8_t> written = 编码存档(**save);
  auto again = 解码存档(written);
  ASSERT_TRUE(again) << again.error();
  auto second = 存档转JSON(**again);
  ASSERT_TRUE(second) << second.error();
  EXPECT_EQ(*second, expected);

  释放存档(*save);
  释放存档(*again);
}

// With no strings shared by equal text only, the writer's bytes are the formatter's own.
TEST(ReferenceStreamLayout, AnEmptySaveIsWrittenByteForByteAsTheFormatterWritesIt) {
  const std::vector<uint8_t> bytes = read_bytes(std::string(XIUXIAN_FIXTURES) + "/nrbf/empty.bin");
  auto save = 解码存档(bytes);
  ASSERT_TRUE(save) << save.error();
  EXPECT_EQ(编码存档(**save), bytes);
  // A newly constructed save gives the same bytes, so the constructor's defaults match the
  // reference.
  EXPECT_EQ(编码存档(存档数据()), bytes);
}

INSTANTIATE_TEST_SUITE_P(Streams, ReferenceStream, testing::ValuesIn(kStreams),
                         [](const auto& info) {
                           std::string name = info.param;
                           // Test names may hold only letters, digits and underscores, so
                           // "one-life" becomes "onelife".
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
