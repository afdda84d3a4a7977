// The part of the stream reader that reads what describes the objects rather than the objects
// themselves: the library records, and the class records' names, members and member types,
// each checked against the registered shape of its class. A class record is read once and
// reused by id by the records after it (ClassWithId); those lookups go through a small cache.
#pragma once

#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/nrbf/ClassRegistry.h"
#include "base/nrbf/StreamInput.h"

namespace base::nrbf {

// A class record as read: the registered type it names and how many members it lists (a
// dictionary written before it was ever filled lists one fewer).
struct ClassMetadata {
  const TypeInfo* type = nullptr;
  int32_t count = 0;
};

class ClassRecordReader : protected StreamInput {
 protected:
  ClassRecordReader(const ClassRegistry& registry, std::span<const uint8_t> bytes)
      : StreamInput(bytes), m_registry(registry) {}

  // A BinaryLibrary record after its type byte, which starts at `at`.
  void read_library(size_t at);
  // Fails unless library `id` is defined and is the game's.
  void check_game_library(int32_t id, size_t at);

  // The class name, members and member types of a class record of type `record`, after its
  // object id; the record starts at `at`.
  ClassMetadata read_class_metadata(uint8_t record, size_t at);
  void register_metadata(int32_t id, const ClassMetadata& metadata, size_t at);
  // Reads the metadata id of a ClassWithId record and finds the class record it names.
  ClassMetadata find_metadata(size_t at) {
    const int32_t id = read_int32("a metadata id");
    // Records reuse a few dozen class records over and over: a small direct-mapped cache in
    // front of the map.
    const CachedMetadata& cached = m_metadata_cache[static_cast<uint32_t>(id) % std::size(m_metadata_cache)];
    if (cached.metadata.type && cached.id == id) return cached.metadata;
    return find_uncached_metadata(id, at);
  }

  const ClassRegistry& m_registry;

 private:
  ClassMetadata find_uncached_metadata(int32_t id, size_t at);

  struct CachedMetadata {
    int32_t id = 0;
    ClassMetadata metadata;
  };
  std::unordered_map<int32_t, ClassMetadata> m_metadata;
  CachedMetadata m_metadata_cache[64];
  std::vector<std::pair<int32_t, std::string_view>> m_libraries;
};

}  // namespace base::nrbf
