/*
 * Tests base::List's growth, its version counter and the backing array that items() exposes,
 * including the slots past the size.
 */
#include "base/dotnet/List.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(List, CapacityDoublesFromFourAndVersionCountsChanges) {
  base::List<int32_t> list;
  std::vector<int32_t> capacities;
  for (int i = 0; i < 17; ++i) {
    // Records the capacity before the add, so growth caused by element i appears at i + 1.
    capacities.push_back(list.capacity());
    list.add(i);
  }
  EXPECT_EQ(capacities, (std::vector<int32_t>{0, 4, 4, 4, 4, 8, 8, 8, 8, 16, 16, 16, 16, 16,
                                              16, 16, 16}));
  EXPECT_EQ(list.capacity(), 32);
  EXPECT_EQ(list.version(), 17);

  list.remove_at(0);
  EXPECT_TRUE(list.remove(5));
  EXPECT_FALSE(list.remove(99));
  list.remove_range(0, 2);
  list.remove_range(0, 0);  // nothing removed: not a change
  list.set(0, 7);
  list.insert(0, 8);
  // 17 adds, then one each for remove_at, the successful remove, the non-empty range, set and
  // insert: 22.
  EXPECT_EQ(list.version(), 22);
  EXPECT_EQ(list[0], 8);
  EXPECT_EQ(list[1], 7);
  list.clear();
  EXPECT_EQ(list.version(), 23);
  EXPECT_EQ(list.capacity(), 32);
  EXPECT_EQ(list.size(), 0);
}

TEST(List, RemovalLeavesTheFreedSlotsEmpty) {
  base::List<std::shared_ptr<int>> list;
  auto a = std::make_shared<int>(1), b = std::make_shared<int>(2), c = std::make_shared<int>(3);
  list.add(a);
  list.add(b);
  list.add(c);
  list.remove_at(0);
  EXPECT_EQ(list.items()[0], b);
  EXPECT_EQ(list.items()[1], c);
  EXPECT_EQ(list.items()[2], nullptr);  // the file writes unused slots as null
  // Only the local pointer is left, so the list dropped its reference when it shifted the others
  // down.
  EXPECT_EQ(a.use_count(), 1);
  // The array has a slot 2, but the index is checked against the size, which is now 2.
  EXPECT_THROW(list[2], base::DataError);
}

TEST(List, EmptyListsShareOneZeroLengthArray) {
  base::List<std::shared_ptr<int>> first, second;
  EXPECT_TRUE(first.items().same_as(second.items()));
  EXPECT_TRUE(base::List<std::shared_ptr<int>>(0).items().same_as(first.items()));
  // Even a null element needs a slot, so first gets its own array while second keeps the shared
  // one.
  first.add(nullptr);
  EXPECT_FALSE(first.items().same_as(second.items()));
  EXPECT_EQ(second.capacity(), 0);
}

}  // namespace
