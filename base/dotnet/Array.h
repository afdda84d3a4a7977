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

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <type_traits>

#include "base/Error.h"
#include "base/Format.h"

namespace base {

template <class T>
class Array {
  static_assert(!std::is_same_v<T, bool>, "arrays of bool are not part of the save format");

 public:
  using value_type = T;

  Array() = default;
  Array(std::nullptr_t) {}
  // One allocation holds the count and the elements (value-initialised) where the standard
  // library can make shared arrays; two elsewhere (libc++ before 15, the browser build's).
#if defined(__cpp_lib_shared_ptr_arrays) && __cpp_lib_shared_ptr_arrays >= 201707L
  explicit Array(size_t length) : m_items(std::make_shared<T[]>(length)), m_length(length) {}
#else
  explicit Array(size_t length) : m_items(new T[length]()), m_length(length) {}
#endif
  Array(std::initializer_list<T> items) : Array(items.size()) {
    std::copy(items.begin(), items.end(), m_items.get());
  }
  Array(std::shared_ptr<T[]> items, size_t length) : m_items(std::move(items)), m_length(length) {}

  bool is_null() const { return m_items == nullptr; }
  bool operator==(std::nullptr_t) const { return m_items == nullptr; }
  // The same array object, not equal contents.
  bool same_as(const Array& other) const { return m_items == other.m_items; }

  size_t size() const {
    check();
    return m_length;
  }
  int32_t length() const { return static_cast<int32_t>(size()); }

  // Elements stay writable through a const handle: constness belongs to the handle, as with a
  // read-only field that holds an array.
  T& operator[](int64_t index) const {
    check();
    if (index < 0 || static_cast<uint64_t>(index) >= m_length)
      throw DataError(format("index {0} is outside an array of length {1}", index, m_length));
    return m_items[static_cast<size_t>(index)];
  }

  T* begin() const { return m_items.get(); }
  T* end() const { return m_items.get() + m_length; }

  const std::shared_ptr<T[]>& storage() const { return m_items; }
  void reset(std::shared_ptr<T[]> items = nullptr, size_t length = 0) {
    m_items = std::move(items);
    m_length = m_items ? length : 0;
  }

 private:
  void check() const {
    if (!m_items) throw DataError("access to a null array");
  }

  std::shared_ptr<T[]> m_items;
  size_t m_length = 0;
};

}  // namespace base
