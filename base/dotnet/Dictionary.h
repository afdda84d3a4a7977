// A dictionary that behaves like the .NET runtime's, because the save file records what that
// runtime's dictionary does: entries enumerate in insertion order, except that an insert after
// a removal takes the most recently freed slot (add 1, 2, 3, remove 1, add 4 lists 4, 2, 3);
// the version counter rises on every insert, overwrite, successful removal and clear; and the
// bucket count ("HashSize" in the file) grows through the runtime's primes and never shrinks.
// Lookups use buckets of our own, so the recorded bucket count costs no memory.
//
// Missing keys and duplicate inserts throw base::DataError. References returned by `find` and
// `at` stay valid until the next insert.
//
//   base::Dictionary<int32_t, std::shared_ptr<道具>> backpack;
//   backpack.add(100, sword);
//   backpack.set(100, better_sword);          // overwrite: version + 1
//   if (auto* item = backpack.find(5)) ...
//   for (auto [index, item] : backpack) ...   // slot order
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "base/Format.h"
#include "base/dotnet/HashPrimes.h"

namespace base {

template <class K, class V>
class Dictionary {
  static_assert(std::is_same_v<K, std::string> || std::is_integral_v<K>,
                "keys are strings or integers");

 public:
  using key_type = K;
  using mapped_type = V;
  // Lookups by string take a view, so a literal key costs no allocation.
  using KeyArg = std::conditional_t<std::is_same_v<K, std::string>, std::string_view, K>;

  struct Item {
    const K& key;
    V& value;
  };
  struct ConstItem {
    const K& key;
    const V& value;
  };

  Dictionary() = default;
  // As the runtime's constructor with a capacity: buckets exist from the start.
  explicit Dictionary(int32_t capacity) {
    if (capacity < 0) throw std::invalid_argument("negative dictionary capacity");
    if (capacity > 0) m_hash_size = hash_prime_at_least(capacity);
  }

  int32_t size() const { return static_cast<int32_t>(m_slots.size()) - m_free_count; }
  bool empty() const { return size() == 0; }
  int32_t version() const { return m_version; }
  // The runtime's bucket count: 0 until the first insert.
  int32_t hash_size() const { return m_hash_size; }

  void add(K key, V value) { insert(std::move(key), std::move(value), Insert::Add); }
  // As add, but false instead of an error when the key is present; nothing changes then, and
  // arguments passed as rvalues are left as they were.
  template <class KeyIn, class ValueIn>
  bool try_add(KeyIn&& key, ValueIn&& value) {
    return insert(std::forward<KeyIn>(key), std::forward<ValueIn>(value), Insert::TryAdd);
  }
  // The indexer's assignment: inserts, or overwrites (which also counts as a change).
  void set(K key, V value) { insert(std::move(key), std::move(value), Insert::Set); }

  V* find(KeyArg key) {
    const int32_t index = find_slot(key);
    return index < 0 ? nullptr : &m_slots[static_cast<size_t>(index)].value;
  }
  const V* find(KeyArg key) const { return const_cast<Dictionary*>(this)->find(key); }
  bool contains(KeyArg key) const { return find_slot(key) >= 0; }

  V& at(KeyArg key) {
    if (V* value = find(key)) return *value;
    throw DataError(format("key {0} is not in the dictionary", key));
  }
  const V& at(KeyArg key) const { return const_cast<Dictionary*>(this)->at(key); }

  bool remove(KeyArg key) {
    if (m_buckets.empty()) return false;
    const uint32_t hash = hash_of(key);
    int32_t& head = m_buckets[hash & (m_buckets.size() - 1)];
    int32_t last = -1;
    for (int32_t i = head; i >= 0; last = i, i = m_slots[static_cast<size_t>(i)].next) {
      Slot& slot = m_slots[static_cast<size_t>(i)];
      if (slot.hash != static_cast<int32_t>(hash) || !(slot.key == key)) continue;
      if (last < 0)
        head = slot.next;
      else
        m_slots[static_cast<size_t>(last)].next = slot.next;
      slot.hash = kFree;
      slot.next = m_free_list;
      slot.key = K();
      slot.value = V();  // releases what the entry held
      m_free_list = i;
      ++m_free_count;
      ++m_version;
      return true;
    }
    return false;
  }

  // Keeps the bucket count; the next insert takes the first slot again.
  void clear() {
    if (!m_slots.empty()) {
      m_slots.clear();
      std::fill(m_buckets.begin(), m_buckets.end(), -1);
      m_free_list = -1;
      m_free_count = 0;
    }
    ++m_version;
  }

  template <class Slots, class Out>
  class BasicIterator {
   public:
    BasicIterator(Slots* slots, size_t index) : m_slots(slots), m_index(index) { skip_free(); }
    Out operator*() const { return Out{(*m_slots)[m_index].key, (*m_slots)[m_index].value}; }
    BasicIterator& operator++() {
      ++m_index;
      skip_free();
      return *this;
    }
    bool operator==(const BasicIterator& other) const { return m_index == other.m_index; }

   private:
    void skip_free() {
      while (m_index < m_slots->size() && (*m_slots)[m_index].hash == kFree) ++m_index;
    }
    Slots* m_slots;
    size_t m_index;
  };

  struct Slot {
    K key{};
    V value{};
    int32_t hash = 0;
    int32_t next = -1;
  };
  using iterator = BasicIterator<std::vector<Slot>, Item>;
  using const_iterator = BasicIterator<const std::vector<Slot>, ConstItem>;
  iterator begin() { return iterator(&m_slots, 0); }
  iterator end() { return iterator(&m_slots, m_slots.size()); }
  const_iterator begin() const { return const_iterator(&m_slots, 0); }
  const_iterator end() const { return const_iterator(&m_slots, m_slots.size()); }

  // Room for `count` entries without growing (the recorded bucket count is not affected).
  void reserve(int32_t count) {
    if (count <= 0) return;
    m_slots.reserve(static_cast<size_t>(count));
    if (m_buckets.size() < static_cast<size_t>(count)) {
      size_t buckets = 8;
      while (buckets < static_cast<size_t>(count)) buckets *= 2;
      m_buckets.assign(buckets, -1);
      relink();
    }
  }

  // The file's form: a dictionary read back gets its recorded bucket count before its entries
  // are added, and its recorded version after. Only for a dictionary that never held an entry.
  void restore_hash_size(int32_t hash_size) {
    if (!m_slots.empty() || hash_size < 0) throw std::logic_error("restore_hash_size on a used dictionary");
    m_hash_size = hash_size;
  }
  void restore_version(int32_t version) { m_version = version; }

 private:
  enum class Insert { Add, TryAdd, Set };
  static constexpr int32_t kFree = -1;

  static uint32_t hash_of(KeyArg key) {
    uint32_t h;
    if constexpr (std::is_same_v<K, std::string>) {
      // Folded to 32 bits through a 64-bit value: shifting a 32-bit size_t by 32 (wasm32, 32-bit
      // phones) would be undefined.
      const uint64_t full = std::hash<std::string_view>{}(key);
      h = static_cast<uint32_t>(full ^ (full >> 32));
    } else {
      h = static_cast<uint32_t>(key);
      h ^= h >> 16;
      h *= 0x7feb352dU;
      h ^= h >> 15;
      h *= 0x846ca68bU;
      h ^= h >> 16;
    }
    return h & 0x7FFFFFFFU;
  }

  int32_t find_slot(KeyArg key) const { return m_buckets.empty() ? -1 : find_slot(key, hash_of(key)); }
  int32_t find_slot(KeyArg key, uint32_t hash) const {
    if (m_buckets.empty()) return -1;
    for (int32_t i = m_buckets[hash & (m_buckets.size() - 1)]; i >= 0;
         i = m_slots[static_cast<size_t>(i)].next) {
      const Slot& slot = m_slots[static_cast<size_t>(i)];
      if (slot.hash == static_cast<int32_t>(hash) && slot.key == key) return i;
    }
    return -1;
  }

  // Moves from key and value only once it is certain they are stored.
  template <class KeyIn, class ValueIn>
  bool insert(KeyIn&& key, ValueIn&& value, Insert mode) {
    const uint32_t hash = hash_of(key);
    if (const int32_t found = find_slot(key, hash); found >= 0) {
      if (mode == Insert::Add) throw DataError(format("key {0} is already in the dictionary", key));
      if (mode == Insert::TryAdd) return false;
      m_slots[static_cast<size_t>(found)].value = std::forward<ValueIn>(value);
      ++m_version;
      return true;
    }
    int32_t index;
    if (m_free_count > 0) {
      index = m_free_list;
      Slot& slot = m_slots[static_cast<size_t>(index)];
      m_free_list = slot.next;
      --m_free_count;
      slot.key = std::forward<KeyIn>(key);
      slot.value = std::forward<ValueIn>(value);
    } else {
      // The runtime's table: created at the first insert, grown when every slot is used.
      const auto used = static_cast<int32_t>(m_slots.size());
      if (m_hash_size == 0)
        m_hash_size = hash_prime_at_least(0);
      else if (used >= m_hash_size)
        m_hash_size = expand_hash_prime(used);
      index = used;
      // Marked free until linked below, so that a rehash here leaves it alone.
      m_slots.push_back(Slot{K(std::forward<KeyIn>(key)), V(std::forward<ValueIn>(value)), kFree, -1});
      if (m_slots.size() > m_buckets.size()) rehash();
    }
    Slot& slot = m_slots[static_cast<size_t>(index)];
    slot.hash = static_cast<int32_t>(hash);
    int32_t& head = m_buckets[hash & (m_buckets.size() - 1)];
    slot.next = head;
    head = index;
    ++m_version;
    return true;
  }

  void rehash() {
    size_t count = m_buckets.empty() ? 8 : m_buckets.size() * 2;
    while (count < m_slots.size()) count *= 2;
    m_buckets.assign(count, -1);
    relink();
  }
  void relink() {
    const size_t count = m_buckets.size();
    for (size_t i = 0; i < m_slots.size(); ++i) {
      Slot& slot = m_slots[i];
      if (slot.hash == kFree) continue;
      int32_t& head = m_buckets[static_cast<uint32_t>(slot.hash) & (count - 1)];
      slot.next = head;
      head = static_cast<int32_t>(i);
    }
  }

  std::vector<Slot> m_slots;
  std::vector<int32_t> m_buckets;
  int32_t m_free_list = -1;
  int32_t m_free_count = 0;
  int32_t m_version = 0;
  int32_t m_hash_size = 0;
};

}  // namespace base
