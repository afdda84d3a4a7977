// Memory for the objects of one decoded graph. Reading a save creates thousands of small
// objects at once; carving them from a few large blocks instead of asking the general allocator
// for each one makes reading markedly faster. The objects are ordinary shared objects (the
// allocator travels in their control blocks): each one freed tells the arena, and the blocks
// are returned when the last object of the graph is gone. Memory of objects freed early is kept
// until then, which for a save is at most a few times the size of the file.
//
//   Arena* arena = Arena::create(expected_bytes);
//   auto item = std::allocate_shared<道具>(ArenaAllocator<道具>(arena), base::uninitialized);
//   arena->release();   // the creator's hold; the arena lives on while `item` does
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace base::nrbf {

class Arena {
 public:
  // An arena held once by its creator.
  static Arena* create(size_t expected_bytes) { return new Arena(expected_bytes); }

  void* allocate(size_t bytes, size_t alignment) {
    size_t at = (m_used + alignment - 1) & ~(alignment - 1);
    if (!m_block || at + bytes > m_block->size) {
      add_block(bytes + alignment);
      at = (m_used + alignment - 1) & ~(alignment - 1);
    }
    m_used = at + bytes;
    m_live.fetch_add(1, std::memory_order_relaxed);
    return m_block->data() + at;
  }
  // One object is gone.
  void deallocate() noexcept { drop(); }
  // The creator lets go.
  void release() noexcept { drop(); }

 private:
  struct Block {
    Block* next;
    size_t size;
    char* data() { return reinterpret_cast<char*>(this + 1); }
  };
  static_assert(sizeof(Block) % alignof(std::max_align_t) == 0);

  // The first block fits the expected size (within bounds); each further block doubles.
  explicit Arena(size_t expected_bytes)
      : m_next_size(expected_bytes < kSmallest ? kSmallest : expected_bytes > kLargestFirst ? kLargestFirst
                                                                                             : expected_bytes) {}
  static constexpr size_t kSmallest = 4096;
  static constexpr size_t kLargestFirst = size_t{16} << 20;
  ~Arena() {
    while (m_block) {
      Block* next = m_block->next;
      ::operator delete(m_block);
      m_block = next;
    }
  }

  void add_block(size_t at_least) {
    size_t size = m_next_size;
    if (size < at_least) size = at_least;
    auto* block = static_cast<Block*>(::operator new(sizeof(Block) + size));
    block->next = m_block;
    block->size = size;
    m_block = block;
    m_used = 0;
    m_next_size = size * 2;
  }

  void drop() noexcept {
    if (m_live.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  std::atomic<int64_t> m_live{1};
  Block* m_block = nullptr;
  size_t m_used = 0;
  size_t m_next_size;
};

template <class T>
class ArenaAllocator {
 public:
  using value_type = T;
  explicit ArenaAllocator(Arena* arena) : m_arena(arena) {}
  template <class U>
  ArenaAllocator(const ArenaAllocator<U>& other) : m_arena(other.arena()) {}

  T* allocate(size_t count) { return static_cast<T*>(m_arena->allocate(count * sizeof(T), alignof(T))); }
  void deallocate(T*, size_t) noexcept { m_arena->deallocate(); }
  Arena* arena() const { return m_arena; }
  template <class U>
  bool operator==(const ArenaAllocator<U>& other) const {
    return m_arena == other.arena();
  }

 private:
  Arena* m_arena;
};

}  // namespace base::nrbf
