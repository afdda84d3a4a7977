/*
 * Reads the records that describe a stream's libraries and classes, and fails on those that do not
 * fit the registry. A class record's name picks the TypeInfo, and its member names, type codes and
 * library ids are then compared with that one by one. What remains is a small ClassMetadata,
 * stored by id so that later records can refer to it. A library must be read before a class record
 * uses its id.
 */
#include "base/nrbf/ClassRecords.h"

namespace base::nrbf {

using detail::printable;

void ClassRecordReader::read_library(size_t at) {
  const int32_t id = read_int32("a library record");
  const std::string_view name = read_text("a library name");
  for (const auto& library : m_libraries)
    if (library.first == id) fail(at, format("library id {0} is defined twice", id));
  // The name is stored as a view, so the text behind it must stay in place for as long as
  // m_libraries is searched.
  m_libraries.emplace_back(id, name);
}

void ClassRecordReader::check_game_library(int32_t id, size_t at) {
  for (const auto& library : m_libraries) {
    if (library.first != id) continue;
    // The full name is compared, so a library that differs only in its version fails too.
    if (library.second != m_registry.library())
      fail(at, format("library {0} is not the game's library", printable(library.second)));
    return;
  }
  fail(at, format("library id {0} is not defined", id));
}

// Reads in the order of the record's layout: name, count, all member names, all type codes, then
// the extra type information. The code relies on fail() not returning, since `type` is used
// straight after a failed lookup.
ClassMetadata ClassRecordReader::read_class_metadata(uint8_t record, size_t at) {
  const size_t name_at = offset();
  const std::string_view name = read_raw_text("a class name");
  const bool game = record == static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes);
  const TypeInfo* type = game ? m_registry.find_game_class(name) : m_registry.find_system_class(name);
  if (type == nullptr) fail(name_at, format("unknown class {0}", printable(name)));
  const size_t count_at = offset();
  const int32_t count = read_int32("a member count");
  const auto expected = static_cast<int32_t>(type->members.size());
  // A dictionary is registered with four members, so counts of 4 and 3 both pass; with 3, the one
  // left out is the last, KeyValuePairs. Past this check `count` is a valid bound for
  // type->members, a negative one having failed.
  const bool shape_ok = count == expected || (type->kind == TypeKind::Dictionary && count == expected - 1);
  if (!shape_ok)
    fail(count_at, format("class {0} has {1} members, expected {2}", type->name, count, expected));
  for (int32_t i = 0; i < count; ++i) {
    const size_t member_at = offset();
    const std::string_view member = read_raw_text("a member name");
    if (member != type->members[static_cast<size_t>(i)].name)
      fail(member_at, format("member {0} of {1} is {2}, expected \"{3}\"", i, type->name,
                             printable(member), type->members[static_cast<size_t>(i)].name));
  }
  for (int32_t i = 0; i < count; ++i) {
    const size_t code_at = offset();
    const uint8_t code = read_byte("member types");
    const MemberInfo& member = type->members[static_cast<size_t>(i)];
    if (code != static_cast<uint8_t>(member.binary_type))
      fail(code_at, format("member \"{0}\" of {1} has type code {2}, expected {3}", member.name,
                           type->name, code, static_cast<int>(member.binary_type)));
  }
  for (int32_t i = 0; i < count; ++i) {
    const MemberInfo& member = type->members[static_cast<size_t>(i)];
    const size_t info_at = offset();
    // Only some type codes are followed by extra bytes. A string or string array member has none,
    // and reading one for it would shift everything after.
    switch (member.binary_type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: {
        const uint8_t primitive = read_byte("member types");
        if (primitive != static_cast<uint8_t>(member.primitive))
          fail(info_at, format("member \"{0}\" of {1} has primitive type {2}, expected {3}", member.name,
                               type->name, primitive, static_cast<int>(member.primitive)));
        break;
      }
      case BinaryType::SystemClass:
      case BinaryType::Class: {
        const std::string_view type_name = read_raw_text("a member type name");
        if (type_name != member.type->name)
          fail(info_at, format("member \"{0}\" of {1} has type {2}, expected {3}", member.name, type->name,
                               printable(type_name), member.type->name));
        if (member.binary_type == BinaryType::Class) check_game_library(read_int32("a library id"), info_at);
        break;
      }
      default:
        break;
    }
  }
  if (game) check_game_library(read_int32("a library id"), offset() - 4);
  return ClassMetadata{type, count};
}

void ClassRecordReader::register_metadata(int32_t id, const ClassMetadata& metadata, size_t at) {
  // An id keeps its first definition for good, so the copies in the cache cannot go stale.
  if (!m_metadata.emplace(id, metadata).second) fail(at, format("class record id {0} is defined twice", id));
}

ClassMetadata ClassRecordReader::find_uncached_metadata(int32_t id, size_t at) {
  auto found = m_metadata.find(id);
  if (found == m_metadata.end()) fail(at, format("ClassWithId refers to metadata {0}, which is not defined", id));
  // Ids 5 and 69 share slot 5 and evict each other, while the map keeps both. The unsigned cast
  // keeps the index in range for negative ids: -1 lands in slot 63.
  m_metadata_cache[static_cast<uint32_t>(id) % std::size(m_metadata_cache)] = CachedMetadata{id, found->second};
  return found->second;
}

}  // namespace base::nrbf
