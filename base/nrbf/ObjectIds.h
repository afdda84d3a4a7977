// The reader's table from the stream's object ids to what each names: a code k + 1 for the
// k-th object read, -(s + 1) for the s-th string, 0 for an id not defined (yet). Writers number
// their ids densely from 1, so ids up to the stream's length live in a flat table and a lookup
// is one load; a stray huge id goes to a map instead of growing the table out of proportion to
// the input. Lookups are on the hot path of every reference and are kept inline.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace base::nrbf {

class ObjectIds {
 public:
  // `expected`: the size to start the flat table at; `dense_limit`: the largest id kept there.
  ObjectIds(size_t expected, size_t dense_limit) : m_dense(expected, 0), m_dense_limit(dense_limit) {
    m_dense_data = m_dense.data();
    m_dense_size = m_dense.size();
  }

  int32_t lookup(int32_t id) const {
    if (static_cast<uint32_t>(id) < m_dense_size) return m_dense_data[static_cast<uint32_t>(id)];
    auto found = m_sparse.find(id);
    return found == m_sparse.end() ? 0 : found->second;
  }

  // False, and nothing changed, when `id` is already defined.
  bool define(int32_t id, int32_t code) {
    if (lookup(id) != 0) return false;
    const auto index = static_cast<size_t>(id);
    if (index <= m_dense_limit) {
      if (index >= m_dense.size()) {
        m_dense.resize(std::max(index + 1, m_dense.size() * 2), 0);
        m_dense_data = m_dense.data();
        m_dense_size = m_dense.size();
      }
      m_dense[index] = code;
    } else {
      m_sparse.emplace(id, code);
    }
    return true;
  }

 private:
  std::vector<int32_t> m_dense;
  // The table's data and size, read without going through the vector on every lookup.
  const int32_t* m_dense_data = nullptr;
  size_t m_dense_size = 0;
  size_t m_dense_limit;
  std::unordered_map<int32_t, int32_t> m_sparse;
};

}  // namespace base::nrbf
