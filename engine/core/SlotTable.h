// Values in numbered slots, named by keys that outlive them: a key is a slot index and the
// slot's generation. Erasing a value bumps its slot's generation, so an old key to a slot that
// has been reused reads as gone instead of naming the newcomer. Slot 0 is never used and no
// generation is 0 (the count skips it when it wraps), so a zero key is always empty. Freed
// slots are reused most recent first. The world keeps its objects, components and routines in
// these; the handles of Handle.h are their keys.
//
//   engine::SlotTable<std::string> names;
//   auto key = names.insert("首页");
//   names.get(key);    // the value
//   names.erase(key);
//   names.get(key);    // null
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

template <class T, class Generation = uint32_t>
class SlotTable {
 public:
  struct Key {
    uint32_t index = 0;
    Generation generation = 0;
  };

  SlotTable() : m_slots(1) {}

  Key insert(T value) {
    uint32_t index;
    if (!m_free.empty()) {
      index = m_free.back();
      m_free.pop_back();
    } else {
      index = static_cast<uint32_t>(m_slots.size());
      m_slots.emplace_back();
    }
    Slot& slot = m_slots[index];
    slot.value = std::move(value);
    return Key{index, slot.generation};
  }

  // The value the key names; null when the key is empty or its value has been erased.
  T* get(Key key) {
    if (key.index == 0 || key.index >= m_slots.size()) return nullptr;
    Slot& slot = m_slots[key.index];
    return slot.generation == key.generation ? &slot.value : nullptr;
  }
  const T* get(Key key) const { return const_cast<SlotTable*>(this)->get(key); }

  // Resets the value the key names (a live one) to T{} and frees its slot. The old value is
  // destroyed first, while the key is still current; a pointer reads as null meanwhile.
  void erase(Key key) {
    m_slots[key.index].value = T{};
    Slot& slot = m_slots[key.index];  // that destruction may have added slots
    if (++slot.generation == 0) slot.generation = 1;
    m_free.push_back(key.index);
  }

  // For walks over every slot: indices run from 1 to size() - 1; a free slot holds T{}.
  size_t size() const { return m_slots.size(); }
  T& at(uint32_t index) { return m_slots[index].value; }
  const T& at(uint32_t index) const { return m_slots[index].value; }
  Key key_at(uint32_t index) const { return Key{index, m_slots[index].generation}; }

  // Drops every value and slot; keys given out before read as gone.
  void clear() {
    m_slots.clear();
    m_slots.emplace_back();
    m_free.clear();
  }

 private:
  struct Slot {
    T value{};
    Generation generation = 1;
  };
  std::vector<Slot> m_slots;
  std::vector<uint32_t> m_free;
};

}  // namespace engine
