// A fixed-length array with the reference semantics of the save format's arrays: a handle that
// may be null, that shares its elements when copied (two records holding one portrait array see
// each other's changes, and the file keeps that sharing), and whose length never changes.
// Indexing is checked: an index outside the array, or any access through a null handle, throws
// base::DataError, which ends the current handler instead of corrupting memory.
//
//   base::Array<int32_t> portrait(4);        // four zeros
//   portrait[2] = 7;
//   base::Array<int32_t> same = portrait;     // shares the elements
//   base::Array<base::NullableString> names{"体质", "天赋"};
//   if (board.is_null()) board = base::Array<std::shared_ptr<场景交互单位>>(15);
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include "base/Error.h"
#include "base/Format.h"

namespace base {

template <class T>
class Array {
  static_assert(!std::is_same_v<T, bool>, "std::vector<bool> has no element addresses");

 public:
  using value_type = T;
  using Storage = std::vector<T>;

  Array() = default;
  Array(std::nullptr_t) {}
  explicit Array(size_t length) : m_storage(std::make_shared<Storage>(length)) {}
  Array(std::initializer_list<T> items) : m_storage(std::make_shared<Storage>(items)) {}
  explicit Array(std::shared_ptr<Storage> storage) : m_storage(std::move(storage)) {}

  bool is_null() const { return m_storage == nullptr; }
  bool operator==(std::nullptr_t) const { return m_storage == nullptr; }
  // The same array object, not equal contents.
  bool same_as(const Array& other) const { return m_storage == other.m_storage; }

  size_t size() const { return checked().size(); }
  int32_t length() const { return static_cast<int32_t>(checked().size()); }

  // Elements stay writable through a const handle: constness belongs to the handle, as with a
  // read-only field that holds an array.
  T& operator[](int64_t index) const {
    Storage& items = checked();
    if (index < 0 || static_cast<uint64_t>(index) >= items.size())
      throw DataError(format("index {0} is outside an array of length {1}", index, items.size()));
    return items[static_cast<size_t>(index)];
  }

  T* begin() const { return m_storage ? m_storage->data() : nullptr; }
  T* end() const { return m_storage ? m_storage->data() + m_storage->size() : nullptr; }

  const std::shared_ptr<Storage>& storage() const { return m_storage; }
  void reset(std::shared_ptr<Storage> storage = nullptr) { m_storage = std::move(storage); }

 private:
  Storage& checked() const {
    if (!m_storage) throw DataError("access to a null array");
    return *m_storage;
  }

  std::shared_ptr<Storage> m_storage;
};

}  // namespace base
