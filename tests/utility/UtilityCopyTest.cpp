/*
 * Deep copies and byte round trips of record graphs, with no engine fixture. The copy tests build
 * small graphs of 道具 in which two fields, or a cycle, lead to one record, then check that the copy
 * repeats the sharing with new records and that writes to it do not reach the source. The save
 * test sends a 存档数据 through 序列化 and 反序列化, then damages the bytes in two ways and expects both to
 * be refused.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "base/Error.h"
#include "data/存档数据.h"
#include "data/道具.h"
#include "framework/方法.h"
#include "framework/方法_序列化.h"

namespace {

std::shared_ptr<道具> item(int32_t index, const char* name) {
  auto i = std::make_shared<道具>();
  i->索引 = index;
  i->名称 = name;
  return i;
}

TEST(UtilityCopy, DeepCopyKeepsSharingInsideAndSharesNothingWithTheOriginal) {
  auto pill = item(303, "回春丹");
  auto ore = item(214, "玄铁");
  ore->丹药 = pill;
  ore->武器 = pill;  // two references to one record
  ore->价值(40);

  std::shared_ptr<道具> copy = 方法::深拷贝(ore);
  ASSERT_NE(copy, ore);
  ASSERT_TRUE(copy->丹药);
  EXPECT_NE(copy->丹药, pill);
  EXPECT_EQ(copy->丹药, copy->武器);
  EXPECT_EQ(copy->丹药->名称, "回春丹");
  EXPECT_EQ(copy->价值(), 40);

  copy->丹药->名称 = "改";
  copy->数量 = 9;
  EXPECT_EQ(pill->名称, "回春丹");
  // 数量 was not set in this test, so 1 is what a fresh 道具 holds; the 9 went to the copy alone.
  EXPECT_EQ(ore->数量, 1);

  EXPECT_THROW(方法::深拷贝(std::shared_ptr<道具>()), base::DataError);
}

TEST(UtilityCopy, DeepCopyOfAGraphWithACycleEnds) {
  auto a = item(1, "甲");
  a->武器 = a;
  std::shared_ptr<道具> copy = 方法::深拷贝(a);
  EXPECT_EQ(copy->武器, copy);
  // Cycles keep themselves alive; cut them so the test leaves nothing behind.
  a->武器.reset();
  copy->武器.reset();
}

struct 非记录 {
  int x = 0;
};

TEST(UtilityCopy, OnlyRegisteredRecordsCanBeCopied) {
  // The pointer is not null, so it is the type alone that causes the throw.
  EXPECT_THROW(方法::深拷贝(std::make_shared<非记录>()), std::logic_error);
}

TEST(UtilityCopy, SerialisedBytesArePaddedToTheBufferAndReadBack) {
  存档数据 save;
  auto life = std::make_shared<玩家>(base::uninitialized);
  life->开档时间 = "2024-03-03-02:05:09";
  life->灵石(123);
  save.存档字典->add("2024-03-03-02:05:09", life);

  std::vector<uint8_t> bytes = 方法::序列化(save);
  ASSERT_GE(bytes.size(), 256u);
  // n & (n - 1) clears the lowest set bit, so for n above 0 it is 0 only at a power of two: 256 &
  // 255 is 0, while 300 & 299 is 296.
  EXPECT_EQ(bytes.size() & (bytes.size() - 1), 0u) << "a power of two";
  EXPECT_EQ(bytes.back(), 0);

  std::shared_ptr<存档数据> back = 方法::反序列化<存档数据>(bytes);
  ASSERT_TRUE(back->存档字典->contains("2024-03-03-02:05:09"));
  EXPECT_EQ(back->存档字典->at("2024-03-03-02:05:09")->灵石(), 123);

  // Anything but padding after the end record is refused, and so is a cut stream.
  bytes.back() = 7;
  EXPECT_THROW(方法::反序列化<存档数据>(bytes), base::DataError);
  // The 7 written above is still in bytes, but the first 40 leave it out, so this failure comes
  // from the cut alone.
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 40);
  EXPECT_THROW(方法::反序列化<存档数据>(cut), base::DataError);
}

}  // namespace
