// Writes an object graph as one MS-NRBF stream, laid out as the runtime's BinaryFormatter lays
// it out, so that the runtime reads it back: the header, the game's library, the root record,
// then every object the root reaches, each once and in the order first met (a queue, not
// nesting). A record or array met again is a member reference; strings are written where first
// met and referenced after (equal strings once, whichever object they came from); value types
// (key/value pairs, tuples) are nested in place with negative ids; class metadata is written in
// full the first time a type appears and reused after, and dictionaries that never had buckets
// have no KeyValuePairs member.
//
// The layout, record by record:
//   SerializedStreamHeader (root id 1, header id -1, version 1.0)
//   BinaryLibrary (id 2, the game's library)
//   the root, then each object in the order first met:
//     game records: ClassWithMembersAndTypes (name, members with their types, library 2) the
//       first time a class is written, ClassWithId (id, metadata id) after
//     containers: SystemClassWithMembersAndTypes / ClassWithId with
//       Dictionary`2  Version, Comparer, HashSize[, KeyValuePairs]
//       GenericEqualityComparer`1 of the key type, no members, one object per stream
//       KeyValuePair`2[]  BinaryArray (single, rank 1) of nested pair records (key, value)
//       List`1  _items (R[] at full capacity, unused slots null), _size, _version
//       ValueTuple`3 / `4  Item1 ... nested where they are held
//     arrays: ArraySinglePrimitive (int[], float[]), ArraySingleString (string[]),
//       BinaryArray (single, rank 1) of a game class (R[])
//     values inside: BinaryObjectString, MemberReference, ObjectNull, and in arrays
//       ObjectNullMultiple256 / ObjectNullMultiple for runs of nulls
//   MessageEnd
// Type and library names are ClassRegistry's.
//
// The graph must not change while it is written. Cycles are fine.
//
//   std::vector<uint8_t> bytes = base::nrbf::encode(registry, *save_data);
//   base::nrbf::EncodeScratch scratch;                 // kept beside a writer that repeats
//   std::span<const uint8_t> again = base::nrbf::encode(registry, type, save_data, scratch);
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/nrbf/ClassRegistry.h"

namespace base::nrbf {

std::vector<uint8_t> encode(const ClassRegistry& registry, const TypeInfo& root_type, const void* root);

// The output buffer and the tables of ids of one encode, kept for the next: a caller that
// encodes a big graph again and again (the save writer, every few seconds) reuses their memory
// instead of having it handed out and faulted in afresh each time. One encode at a time.
class EncodeScratch {
 public:
  EncodeScratch();
  ~EncodeScratch();
  EncodeScratch(const EncodeScratch&) = delete;
  EncodeScratch& operator=(const EncodeScratch&) = delete;

  struct State;

 private:
  friend std::vector<uint8_t> encode(const ClassRegistry&, const TypeInfo&, const void*);
  friend std::span<const uint8_t> encode(const ClassRegistry&, const TypeInfo&, const void*, EncodeScratch&);
  std::unique_ptr<State> m_state;
};

// The same bytes, in `scratch`'s buffer: valid until its next encode.
std::span<const uint8_t> encode(const ClassRegistry& registry, const TypeInfo& root_type, const void* root,
                                EncodeScratch& scratch);

template <class R>
std::vector<uint8_t> encode(const ClassRegistry& registry, const R& root) {
  return encode(registry, registry.record<R>(), &root);
}

}  // namespace base::nrbf
