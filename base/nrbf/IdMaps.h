// Small open-addressing maps the writer uses to give each object and each distinct string its
// one id. They only grow, hold no ownership, and cost one probe sequence per lookup; the
// standard unordered map would allocate a node per object, which shows in the save's write time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace base::nrbf {

class PointerIds {
 public:
  PointerIds() { m_slots.resize(1024); }
  // The id of `key`, or 0.
  int32_t find(const void* key) const {
    for (size_t i = index_of(key);; i = (i + 1) & (m_slots.size() - 1)) {
      const Slot& slot = m_slots[i];
      if (slot.key == key) return slot.id;
      if (slot.key == nullptr) return 0;
    }
  }
  void insert(const void* key, int32_t id) {
    if (2 * (m_used + 1) > m_slots.size()) grow();
    place(key, id);
    ++m_used;
  }
  // Empty again, keeping the table's size.
  void clear() {
    if (m_used) std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_used = 0;
  }

 private:
  struct Slot {
    const void* key = nullptr;
    int32_t id = 0;
  };
  size_t index_of(const void* key) const {
    const auto bits = reinterpret_cast<uintptr_t>(key);
    return static_cast<size_t>((bits >> 4) * 0x9E3779B97F4A7C15ULL >> 20) & (m_slots.size() - 1);
  }
  void place(const void* key, int32_t id) {
    size_t i = index_of(key);
    while (m_slots[i].key != nullptr) i = (i + 1) & (m_slots.size() - 1);
    m_slots[i] = Slot{key, id};
  }
  void grow() {
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    for (const Slot& slot : old)
      if (slot.key) place(slot.key, slot.id);
  }
  std::vector<Slot> m_slots;
  size_t m_used = 0;
};

// Strings by content: the texts must outlive the map (they are the graph's own).
class StringIds {
 public:
  StringIds() { m_slots.resize(1024); }
  int32_t find(std::string_view key, size_t hash) const {
    for (size_t i = hash & (m_slots.size() - 1);; i = (i + 1) & (m_slots.size() - 1)) {
      const Slot& slot = m_slots[i];
      if (slot.id == 0) return 0;
      if (slot.hash == hash && slot.key == key) return slot.id;
    }
  }
  void insert(std::string_view key, size_t hash, int32_t id) {
    if (2 * (m_used + 1) > m_slots.size()) grow();
    place(Slot{key, hash, id});
    ++m_used;
  }
  // Empty again, keeping the table's size (the texts it pointed at may be gone).
  void clear() {
    if (m_used) std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_used = 0;
  }
  static size_t hash_of(std::string_view key) { return std::hash<std::string_view>{}(key); }

 private:
  struct Slot {
    std::string_view key;
    size_t hash = 0;
    int32_t id = 0;
  };
  void place(const Slot& slot) {
    size_t i = slot.hash & (m_slots.size() - 1);
    while (m_slots[i].id != 0) i = (i + 1) & (m_slots.size() - 1);
    m_slots[i] = slot;
  }
  void grow() {
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    for (const Slot& slot : old)
      if (slot.id != 0) place(slot);
  }
  std::vector<Slot> m_slots;
  size_t m_used = 0;
};

}  // namespace base::nrbf
