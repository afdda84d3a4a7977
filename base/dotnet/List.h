// A growable list that behaves like the .NET runtime's, because the save file records its
// internals: the backing array ("_items", written at its full capacity with the unused slots
// null), the element count ("_size") and the change counter ("_version"). Capacity goes 0, 4,
// 8, 16, ... (doubling); the version rises on every add, insert, removal, clear and element
// assignment. A list created empty shares one zero-length array with every other empty list,
// as the runtime's do, so the file holds that array once.
//
// Indexing outside [0, size) throws base::DataError.
//
//   base::List<std::shared_ptr<道具>> stock;
//   stock.add(copy);                     // capacity 4, version 1
//   stock.remove_at(0);
//   for (const auto& item : stock) ...
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

#include "base/Error.h"
#include "base/Format.h"
#include "base/dotnet/Array.h"

namespace base {

template <class T>
class List {
 public:
  using value_type = T;

  List() : m_items(empty_items()) {}
  explicit List(int32_t capacity)
      : m_items(capacity == 0 ? empty_items() : Array<T>(checked_capacity(capacity))) {}

  int32_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  int32_t capacity() const { return m_items.length(); }
  int32_t version() const { return m_version; }

  const T& operator[](int32_t index) const { return m_items[checked_index(index)]; }
  T& operator[](int32_t index) { return m_items[checked_index(index)]; }
  // The indexer's assignment, which counts as a change.
  void set(int32_t index, T value) {
    m_items[checked_index(index)] = std::move(value);
    ++m_version;
  }

  void add(T value) {
    if (m_size == capacity()) ensure_capacity(m_size + 1);
    m_items[m_size++] = std::move(value);
    ++m_version;
  }
  void insert(int32_t index, T value) {
    if (index < 0 || index > m_size)
      throw DataError(format("insert position {0} is outside a list of {1}", index, m_size));
    if (m_size == capacity()) ensure_capacity(m_size + 1);
    for (int32_t i = m_size; i > index; --i) m_items[i] = std::move(m_items[i - 1]);
    m_items[index] = std::move(value);
    ++m_size;
    ++m_version;
  }
  int32_t index_of(const T& value) const {
    for (int32_t i = 0; i < m_size; ++i)
      if (m_items[i] == value) return i;
    return -1;
  }
  bool contains(const T& value) const { return index_of(value) >= 0; }
  bool remove(const T& value) {
    const int32_t index = index_of(value);
    if (index < 0) return false;
    remove_at(index);
    return true;
  }
  void remove_at(int32_t index) { remove_range(checked_index(index), 1); }
  void remove_range(int32_t index, int32_t count) {
    if (index < 0 || count < 0 || index > m_size - count)
      throw DataError(format("range {0}+{1} is outside a list of {2}", index, count, m_size));
    if (count == 0) return;
    for (int32_t i = index; i + count < m_size; ++i) m_items[i] = std::move(m_items[i + count]);
    for (int32_t i = m_size - count; i < m_size; ++i) m_items[i] = T();
    m_size -= count;
    ++m_version;
  }
  // Keeps the capacity.
  void clear() {
    for (int32_t i = 0; i < m_size; ++i) m_items[i] = T();
    m_size = 0;
    ++m_version;
  }

  T* begin() const { return m_items.begin(); }
  T* end() const { return m_items.begin() + m_size; }

  // The file's form: the backing array at full capacity, the count and the version.
  const Array<T>& items() const { return m_items; }
  void restore(Array<T> items, int32_t size, int32_t version) {
    if (items.is_null() || size < 0 || size > items.length())
      throw std::logic_error("list size outside its backing array");
    m_items = std::move(items);
    m_size = size;
    m_version = version;
  }

  // The one zero-length array that every list created empty starts with.
  static const Array<T>& empty_items() {
    static const Array<T> empty(size_t{0});
    return empty;
  }

 private:
  static size_t checked_capacity(int32_t capacity) {
    if (capacity < 0) throw std::invalid_argument("negative list capacity");
    return static_cast<size_t>(capacity);
  }
  int32_t checked_index(int32_t index) const {
    if (index < 0 || index >= m_size)
      throw DataError(format("index {0} is outside a list of {1}", index, m_size));
    return index;
  }
  void ensure_capacity(int32_t minimum) {
    int64_t grown = capacity() == 0 ? 4 : 2 * static_cast<int64_t>(capacity());
    if (grown > INT32_MAX) grown = INT32_MAX;
    if (grown < minimum) grown = minimum;
    Array<T> items(static_cast<size_t>(grown));
    for (int32_t i = 0; i < m_size; ++i) items[i] = std::move(m_items[i]);
    m_items = std::move(items);
  }

  Array<T> m_items;
  int32_t m_size = 0;
  int32_t m_version = 0;
};

}  // namespace base
