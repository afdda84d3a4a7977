#include "engine/core/SlotTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

using engine::SlotTable;

TEST(SlotTable, AnErasedValueReadsAsGoneAndItsSlotIsReusedUnderANewGeneration) {
  SlotTable<std::string> table;
  const auto first = table.insert("首页");
  const auto second = table.insert("牌子");
  EXPECT_NE(first.index, 0u);
  ASSERT_NE(table.get(first), nullptr);
  EXPECT_EQ(*table.get(second), "牌子");

  table.erase(first);
  EXPECT_EQ(table.get(first), nullptr);
  EXPECT_EQ(*table.get(second), "牌子");

  const auto reused = table.insert("弹框");
  EXPECT_EQ(reused.index, first.index);
  EXPECT_NE(reused.generation, first.generation);
  EXPECT_EQ(table.get(first), nullptr);
  EXPECT_EQ(*table.get(reused), "弹框");

  EXPECT_EQ(table.get({}), nullptr);  // the empty key
  EXPECT_EQ(table.get({99, 1}), nullptr);
  table.clear();
  EXPECT_EQ(table.get(second), nullptr);
}

// The world's handles read as gone while the object behind them is being destroyed.
struct Probe {
  using Table = SlotTable<std::unique_ptr<Probe>>;
  Table* table = nullptr;
  Table::Key key;
  bool* seen_empty = nullptr;
  ~Probe() {
    if (!table) return;
    const std::unique_ptr<Probe>* value = table->get(key);
    *seen_empty = value != nullptr && *value == nullptr;
  }
};

TEST(SlotTable, AnOwnedValueIsDestroyedWhileItsKeyReadsTheSlotAsEmpty) {
  Probe::Table table;
  bool seen_empty = false;
  const auto key = table.insert(nullptr);
  auto probe = std::make_unique<Probe>();
  probe->table = &table;
  probe->key = key;
  probe->seen_empty = &seen_empty;
  table.at(key.index) = std::move(probe);
  table.erase(key);
  EXPECT_TRUE(seen_empty);
  EXPECT_EQ(table.get(key), nullptr);
}

// With an 8-bit generation the count wraps after 255 reuses of one slot: it skips 0, so the
// slot never hands out a key that reads as empty.
TEST(SlotTable, TheGenerationSkipsZeroWhenItWraps) {
  SlotTable<int, uint8_t> table;
  auto key = table.insert(1);
  const uint32_t index = key.index;
  for (int i = 0; i < 255; ++i) {
    table.erase(key);
    key = table.insert(i);
    ASSERT_NE(key.generation, 0) << "after " << i + 1 << " reuses";
    ASSERT_EQ(key.index, index);
  }
  EXPECT_EQ(key.generation, 1);  // 1, 2, ..., 255, then 1 again
  EXPECT_EQ(*table.get(key), 254);
  table.erase(key);
  EXPECT_EQ(table.get(key), nullptr);
}

}  // namespace
