/*
 * Tests base::Dictionary through what a saved file can show of it: the enumeration order, the
 * bucket count and the version counter. Entries live in slots and enumerate in slot order; a
 * removal frees a slot, and a later insert fills it before a new slot is opened at the end. The
 * version goes up by one with a successful change, and the buckets grow when an insert finds no
 * slot left. The last test replays random operations against a small model of these rules, so a
 * change to slot reuse has to be made in both places.
 */
#include "base/dotnet/Dictionary.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// Copies the keys in enumeration order, so the result shows which slot an insert took.
template <class K, class V>
std::vector<K> keys_of(const base::Dictionary<K, V>& d) {
  std::vector<K> keys;
  for (auto [key, value] : d) keys.push_back(key);
  return keys;
}

// The runtime's bucket count after n inserts into a dictionary made without a capacity.
int32_t expected_hash_size(int n) {
  // The smallest listed size that holds n entries: 18 no longer fits in 17, so it gives 37. The
  // last answer is right up to 431 entries.
  if (n == 0) return 0;
  if (n <= 3) return 3;
  if (n <= 7) return 7;
  if (n <= 17) return 17;
  if (n <= 37) return 37;
  if (n <= 89) return 89;
  if (n <= 197) return 197;
  return 431;
}

TEST(Dictionary, HashSizeGrowsThroughTheRuntimePrimes) {
  base::Dictionary<int32_t, int32_t> ints;
  base::Dictionary<std::string, int32_t> strings;
  EXPECT_EQ(ints.hash_size(), 0);
  // Runs to 200 because the step from 197 to 431 buckets comes at the 198th insert.
  for (int n = 1; n <= 200; ++n) {
    ints.add(n * 7, n);
    strings.add("key" + std::to_string(n), n);
    ASSERT_EQ(ints.hash_size(), expected_hash_size(n)) << n;
    ASSERT_EQ(strings.hash_size(), expected_hash_size(n)) << n;
  }
  using IntMap = base::Dictionary<int32_t, int32_t>;
  // A requested capacity is rounded up to the nearest prime of the table, here 11, although growth
  // from 7 would skip it and go to 17.
  EXPECT_EQ(IntMap(10).hash_size(), 11);
  // Growth doubles first and then looks in the table: 2 * 197 = 394 leads to 431, although 397 is
  // a nearer prime.
  EXPECT_EQ(base::expand_hash_prime(197), 431);
}

TEST(Dictionary, VersionCountsEveryChangeButNotLookups) {
  base::Dictionary<int32_t, int32_t> d;
  EXPECT_EQ(d.version(), 0);
  d.add(1, 10);
  d.add(2, 20);
  EXPECT_EQ(d.version(), 2);
  d.set(2, 20);  // overwrite with an equal value still counts
  EXPECT_EQ(d.version(), 3);
  d.set(3, 30);
  EXPECT_EQ(d.version(), 4);
  EXPECT_TRUE(d.remove(1));
  EXPECT_EQ(d.version(), 5);
  // The key is already gone; this failed removal and the lookups below leave the version at 5.
  EXPECT_FALSE(d.remove(1));
  EXPECT_TRUE(d.contains(2));
  EXPECT_EQ(d.at(3), 30);
  EXPECT_EQ(d.version(), 5);
  d.add(4, 40);
  EXPECT_EQ(d.version(), 6);
  // Key 4 went into slot 0, which key 1 had freed, so it comes before the older keys.
  EXPECT_EQ(keys_of(d), (std::vector<int32_t>{4, 2, 3}));
  // Clearing is one change however many entries it drops, and the three buckets stay allocated.
  d.clear();
  EXPECT_EQ(d.version(), 7);
  EXPECT_EQ(d.hash_size(), 3);
  base::Dictionary<int32_t, int32_t> empty;
  // Clearing a dictionary that has no buckets still counts as a change but allocates nothing.
  empty.clear();
  EXPECT_EQ(empty.version(), 1);
  EXPECT_EQ(empty.hash_size(), 0);
}

TEST(Dictionary, InsertAfterRemovalTakesTheMostRecentlyFreedSlot) {
  base::Dictionary<std::string, int32_t> d;
  for (const char* key : {"a", "b", "c", "d", "e"}) d.add(key, 0);
  d.remove("b");
  d.remove("d");
  d.add("f", 0);  // takes d's slot
  d.add("g", 0);  // then b's
  d.add("h", 0);  // no free slot left: the end
  // Slots 0 to 4 held a to e. Slot 3 was freed last and went to f, slot 1 to g, and h opened slot
  // 5.
  EXPECT_EQ(keys_of(d), (std::vector<std::string>{"a", "g", "c", "f", "e", "h"}));
  EXPECT_EQ(d.size(), 6);
  EXPECT_EQ(d.hash_size(), 7);

  // Clearing also forgets the slots, so the next insert starts again at slot 0 while the seven
  // buckets remain.
  d.clear();
  d.add("z", 1);
  EXPECT_EQ(keys_of(d), (std::vector<std::string>{"z"}));
  EXPECT_EQ(d.hash_size(), 7);
}

TEST(Dictionary, GrowthCountsFreedSlotsOnlyWhenTheyAreUsed) {
  // Three slots, one freed and reused: still three slots, so no growth.
  base::Dictionary<int32_t, int32_t> d;
  d.add(1, 0);
  d.add(2, 0);
  d.add(3, 0);
  d.remove(2);
  d.add(4, 0);
  EXPECT_EQ(d.hash_size(), 3);
  // All three slots are in use again, so this insert needs a fourth and the buckets grow to 7.
  d.add(5, 0);
  EXPECT_EQ(d.hash_size(), 7);
}

TEST(Dictionary, RestoredFormKeepsCountersAndPacksTheEntries) {
  base::Dictionary<int32_t, int32_t> original;
  for (int i = 0; i < 20; ++i) original.add(i, i);
  // 7 and 20 have no common factor, so the 15 keys are all different and each removal succeeds: 20
  // adds and 15 removals make version 35, with five entries left.
  for (int i = 0; i < 15; ++i) original.remove(i * 7 % 20);
  EXPECT_EQ(original.version(), 35);
  EXPECT_EQ(original.hash_size(), 37);

  base::Dictionary<int32_t, int32_t> restored;
  // Comes before the adds: left to grow by themselves, five entries would end with 7 buckets
  // instead of 37.
  restored.restore_hash_size(original.hash_size());
  for (auto [key, value] : original) restored.add(key, value);
  // Comes after the adds, which count as changes themselves and would push a version restored
  // earlier up to 40.
  restored.restore_version(original.version());
  EXPECT_EQ(restored.version(), 35);
  EXPECT_EQ(restored.hash_size(), 37);
  EXPECT_EQ(keys_of(restored), keys_of(original));
  // The free slots are not kept: the next insert goes to the end.
  restored.add(100, 0);
  EXPECT_EQ(keys_of(restored).back(), 100);

  // A recorded bucket count smaller than the entries grows on insert, as the runtime's does.
  base::Dictionary<int32_t, int32_t> small;
  small.restore_hash_size(1);
  small.add(1, 0);
  // One bucket means one slot, so the second entry forces growth: twice 1 is 2, and the next prime
  // is 3.
  small.add(2, 0);
  EXPECT_EQ(small.hash_size(), 3);
}

TEST(Dictionary, MissingAndDuplicateKeysAreDataErrors) {
  base::Dictionary<std::string, int32_t> d;
  d.add("体质", 50);
  // add refuses a key that is present and leaves its value alone, as the last check shows; set is
  // the call that overwrites.
  EXPECT_THROW(d.add("体质", 1), base::DataError);
  EXPECT_THROW(d.at("天赋"), base::DataError);
  EXPECT_EQ(d.find("天赋"), nullptr);
  EXPECT_EQ(d.at("体质"), 50);
}

// Random inserts, overwrites and removals against a plain model of slots and a free stack.
TEST(Dictionary, MatchesASlotModelUnderRandomOperations) {
  // An empty optional is a freed slot. The back of free is the slot freed last, which is the next
  // to be filled.
  struct Model {
    std::vector<std::optional<std::pair<int32_t, int32_t>>> slots;
    std::vector<size_t> free;
    int32_t version = 0;
  } model;
  base::Dictionary<int32_t, int32_t> d;
  std::mt19937 random(12345);
  for (int step = 0; step < 20000; ++step) {
    // Only 300 different keys, from -150 to 149, so overwrites, removals and reused slots come up
    // often in 20000 steps. The fixed seed repeats the same run.
    const int32_t key = static_cast<int32_t>(random() % 300) - 150;
    const int32_t value = static_cast<int32_t>(random());
    // Looks the key up before either side changes; freed slots are passed over.
    auto found = std::find_if(model.slots.begin(), model.slots.end(),
                              [&](const auto& s) { return s && s->first == key; });
    if (random() % 3 == 0) {
      const bool removed = d.remove(key);
      ASSERT_EQ(removed, found != model.slots.end());
      if (removed) {
        // The slot is emptied in place and not erased, which would shift the later slots and break
        // the indexes kept in free.
        found->reset();
        model.free.push_back(static_cast<size_t>(found - model.slots.begin()));
        ++model.version;
      }
    } else {
      d.set(key, value);
      ++model.version;
      if (found != model.slots.end()) {
        (*found)->second = value;
      } else if (!model.free.empty()) {
        model.slots[model.free.back()] = std::pair{key, value};
        model.free.pop_back();
      } else {
        model.slots.push_back(std::pair{key, value});
      }
    }
    ASSERT_EQ(d.version(), model.version);
  }
  std::vector<std::pair<int32_t, int32_t>> expected, actual;
  for (const auto& s : model.slots)
    if (s) expected.push_back(*s);
  // Compares pairs in order, so an entry in the wrong slot fails even when its key and value are
  // right.
  for (auto [key, value] : d) actual.push_back({key, value});
  EXPECT_EQ(actual, expected);
  for (const auto& [key, value] : expected) ASSERT_EQ(d.at(key), value);
}

}  // namespace
