// What our writer produces must read back in the runtime's own formatter (tests/formatter, our
// record classes in C# over Mono's BinaryFormatter) to the dump of the graph we wrote, and what
// that formatter writes from it must read back in ours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "data/存档格式.h"
#include "tests/data/SampleSaves.h"
#include "tests/data/TestFiles.h"

namespace {

bool have_mono() { return std::system("command -v mono >/dev/null 2>&1") == 0; }

struct Output {
  int status = -1;
  std::string output;
};

Output run_command(const std::string& command) {
  Output result;
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  result.status = ::pclose(pipe);
  return result;
}

std::string reference_tool() { return std::string("mono ") + XIUXIAN_FORMATTER; }

// Writes `save`, has the reference formatter dump it and write it again, and checks both
// against our own dump of `save`.
void check_with_reference(const 存档数据& save, const TemporaryDirectory& directory) {
  auto expected = 存档转JSON(save);
  ASSERT_TRUE(expected) << expected.error();
  const std::string ours = directory.file("ours.bin");
  const std::string theirs = directory.file("theirs.bin");
  write_byte_file(ours, 编码存档(save));

  const Output dump = run_command(reference_tool() + " dump " + ours);
  ASSERT_EQ(dump.status, 0) << dump.output;
  EXPECT_EQ(dump.output, *expected);

  const Output roundtrip = run_command(reference_tool() + " roundtrip " + ours + " " + theirs);
  ASSERT_EQ(roundtrip.status, 0) << roundtrip.output;
  auto again = 解码存档(read_byte_file(theirs));
  ASSERT_TRUE(again) << again.error();
  auto again_dump = 存档转JSON(**again);
  ASSERT_TRUE(again_dump) << again_dump.error();
  EXPECT_EQ(*again_dump, *expected);
  释放存档(*again);
}

class Formatter : public testing::Test {
 protected:
  void SetUp() override {
    if (std::string(XIUXIAN_FORMATTER).empty())
      GTEST_SKIP() << "the reference formatter was not built: mcs (mono-mcs) was missing when the build was configured";
    if (!have_mono()) GTEST_SKIP() << "mono is not installed (scripts/deps.sh lists it)";
    ASSERT_FALSE(m_directory.path().empty());
  }
  TemporaryDirectory m_directory;
};

TEST_F(Formatter, ReadsEveryReferenceStreamAsWeWriteIt) {
  for (const char* name : {"empty", "one-life", "three-lives", "rich-life", "edge-values", "shared-records"}) {
    SCOPED_TRACE(name);
    auto save = 解码存档(read_byte_file(reference_path(std::string(name) + ".bin")));
    ASSERT_TRUE(save) << save.error();
    const std::string path = m_directory.file(std::string(name) + ".bin");
    write_byte_file(path, 编码存档(**save));
    const Output dump = run_command(reference_tool() + " dump " + path);
    ASSERT_EQ(dump.status, 0) << dump.output;
    EXPECT_EQ(dump.output, read_text_file(reference_path(std::string(name) + ".json")));
    释放存档(*save);
  }
}

TEST_F(Formatter, ReadsLivesOfRealisticSize) { check_with_reference(*make_sample_save(2), m_directory); }

TEST_F(Formatter, ReadsSlotsReusedAfterARemoval) {
  auto save = make_sample_save(3);
  std::vector<std::string> keys;
  for (auto [key, life] : *save->存档字典) keys.push_back(key);
  save->存档字典->remove(keys[1]);
  const 样本表 tables = make_sample_tables();
  save->存档字典->add("2024-03-09-09:09:09", make_sample_life(tables, 99, "2024-03-09-09:09:09"));
  check_with_reference(*save, m_directory);
}

TEST_F(Formatter, ReadsContainersInEveryState) {
  auto save = std::make_shared<存档数据>();
  auto life = make_sample_life(make_sample_tables(), 5, "2024-03-02-01:05:09");
  // Filled and emptied: buckets and an empty KeyValuePairs; never filled: no such member.
  life->礼包领取时间->clear();
  life->礼包领取状态 = std::make_shared<base::Dictionary<std::string, int32_t>>();
  // Lists: two created empty (one shared zero-length array), one grown and partly emptied.
  auto& board = life->场景交互单位数组;
  auto merchant = std::make_shared<场景交互单位>(牌类::商人, 3);
  merchant->商人背包 = std::make_shared<base::List<std::shared_ptr<道具>>>();
  for (int i = 0; i < 6; ++i) merchant->商人背包->add(std::make_shared<道具>());
  merchant->商人背包->remove_range(1, 4);
  auto empty_a = std::make_shared<场景交互单位>(牌类::商人, 1);
  empty_a->商人背包 = std::make_shared<base::List<std::shared_ptr<道具>>>();
  auto empty_b = std::make_shared<场景交互单位>(牌类::商人, 1);
  empty_b->商人背包 = std::make_shared<base::List<std::shared_ptr<道具>>>();
  board[0] = merchant;
  board[1] = empty_a;
  board[2] = empty_b;
  board[3] = empty_b;  // one card on two positions
  board[5] = nullptr;
  board[6] = nullptr;
  // A lord's tuple, extreme numbers, a self-reference.
  auto lord = std::make_shared<单位>();
  lord->领主属性 = 领主信息{nullptr, std::numeric_limits<int64_t>::min(), -1, std::numeric_limits<int64_t>::max()};
  lord->名称 = "";
  board[7]->单位 = lord;
  auto strange = std::make_shared<道具>();
  strange->名称 = "\"\\\n\t\u3000\U0001F600";
  strange->武器 = strange;
  life->背包->set(-7, strange);
  life->地图->药草概率 = std::numeric_limits<float>::quiet_NaN();
  life->地图->矿石概率 = -0.0f;
  life->地图->天地灵气概率 = std::numeric_limits<float>::denorm_min();
  life->灵石(-5);
  save->存档字典->add(life->开档时间, life);
  check_with_reference(*save, m_directory);
  strange->武器.reset();
}

}  // namespace
