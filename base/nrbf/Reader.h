// Reads one MS-NRBF stream into a graph of the registered classes. The stream is untrusted (a
// save file someone may have edited, truncated or corrupted), so any byte sequence gives either
// the graph or an error with the byte offset where reading failed and what was expected there.
//
// What is accepted: exactly the record kinds, class names, library names and member shapes the
// runtime's formatter writes for the registered classes (class records always with member type
// information, metadata reused by id, member references to objects defined before or after,
// strings inline or by reference, nested value types, single-dimensional arrays with null runs).
// What is refused: unknown classes or shapes, a member value of the wrong kind, duplicate or
// dangling object ids, lengths beyond the bytes that remain, array elements beyond what the
// stream can hold in total, truncation, bytes after the end record, and reference chains
// deeper than `max_depth` (which keeps every later walk of the graph, its destruction included,
// shallow). Nesting in the stream is only that of the registered value types (a pair holding a
// tuple), followed with a small explicit stack; references never nest, they are resolved
// through the id table.
//
// Memory stays proportional to the input: nothing is allocated for a length the remaining bytes
// cannot fill, dictionary bucket counts are recorded rather than allocated, and objects the
// root does not reach are released before returning.
//
//   base::nrbf::DecodeError error;
//   auto save = base::nrbf::decode<存档数据>(registry, bytes, &error);
//   if (!save) log(save.error());          // "at byte 1234: ..."
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/Result.h"
#include "base/nrbf/ClassRegistry.h"

namespace base::nrbf {

struct DecodeError {
  uint64_t offset = 0;
  std::string message;  // without the offset
};

struct DecodeLimits {
  // The longest chain of references (records, arrays, containers) from any object. The game's
  // saves need about a dozen.
  int32_t max_depth = 1000;
};

base::Result<std::shared_ptr<void>> decode(const ClassRegistry& registry, std::span<const uint8_t> bytes,
                                           const TypeInfo& root_type, DecodeError* error = nullptr,
                                           const DecodeLimits& limits = {});

template <class R>
base::Result<std::shared_ptr<R>> decode(const ClassRegistry& registry, std::span<const uint8_t> bytes,
                                        DecodeError* error = nullptr, const DecodeLimits& limits = {}) {
  auto graph = decode(registry, bytes, registry.record<R>(), error, limits);
  if (!graph) return base::fail(graph.error());
  return std::static_pointer_cast<R>(graph.value());
}

}  // namespace base::nrbf
