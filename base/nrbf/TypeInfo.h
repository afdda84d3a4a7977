// The descriptions the MS-NRBF codec works from. A TypeInfo describes one .NET type as the file
// knows it (a record class, an array, a dictionary with its comparer and key/value pairs, a
// list, a value tuple): its name in the file, its members in order with their types, and the
// few type-erased operations the reader and writer need to reach the C++ objects that stand for
// it. They are built by ClassRegistry from the records' member lists; nothing here names a game
// class.
//
// What holds what in C++ ("slot" = the field or element that holds a value):
//   record R            std::shared_ptr<R>
//   R[]                 base::Array<std::shared_ptr<R>>   (arrays: elements and count in one block)
//   int[] / float[]     base::Array<int32_t> / base::Array<float>
//   string[]            base::Array<base::NullableString>
//   Dictionary<K,V>     std::shared_ptr<base::Dictionary<K,V>>
//   List<T>             std::shared_ptr<base::List<T>>
//   ValueTuple`3/`4     base::ValueTuple3/4, held inline
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace base::nrbf {

// The file's codes (MS-NRBF).
enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

// The library every system type lives in.
inline constexpr const char* kSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

enum class TypeKind : uint8_t {
  Record,          // a game class
  RecordArray,     // R[]
  PrimitiveArray,  // int[], float[]
  StringArray,     // string[]
  Dictionary,      // members describe DictionaryState (the file's form)
  List,            // members describe ListState
  Comparer,        // a dictionary's default key comparer: no C++ value of ours
  PairArray,       // KeyValuePair<K,V>[]: a dictionary's entries in the file
  Pair,            // KeyValuePair<K,V>, a value type
  Tuple,           // ValueTuple`3 / `4, a value type
};

// How a member's C++ slot holds its value.
enum class SlotKind : uint8_t {
  Boolean,    // bool
  Int32,      // int32_t
  Int64,      // int64_t
  Single,     // float
  String,     // base::NullableString
  Key,        // std::string: a dictionary key, never null
  Reference,  // a reference-type object of `type`, through that type's slot operations
  Value,      // a value type (`type`) stored inline
};

struct TypeInfo;
class Arena;

struct MemberInfo {
  std::string name;
  SlotKind slot = SlotKind::Int32;
  const TypeInfo* type = nullptr;  // Reference and Value
  uint32_t offset = 0;             // of the slot within the object
  // The member's type information in the file, derived when the registry is sealed.
  BinaryType binary_type = BinaryType::Primitive;
  PrimitiveType primitive = PrimitiveType::None;
};

struct TypeInfo {
  TypeKind kind = TypeKind::Record;
  std::string name;           // as the file writes it ("玩家", "道具[]", "System.Collections...")
  bool game_library = false;  // the game's library, or the system's
  int32_t index = 0;          // position in the registry
  PrimitiveType primitive = PrimitiveType::None;  // PrimitiveArray elements
  const TypeInfo* element = nullptr;  // RecordArray: record; PairArray: pair; List: items array
  const TypeInfo* pairs = nullptr;    // Dictionary: its pair array
  const TypeInfo* comparer = nullptr; // Dictionary: its comparer
  std::vector<MemberInfo> members;
  size_t element_size = 0;  // arrays: bytes per element slot

  // The slot that holds a reference-type object (see the table above).
  // Stores `object` in the slot, taking over the handle; `length` is the element count of an
  // array (ignored for the others).
  void (*take)(void* slot, std::shared_ptr<void>&& object, size_t length) = nullptr;
  // Stores in `slot` what `source` (a slot of the same type) holds.
  void (*copy)(void* slot, const void* source) = nullptr;
  void (*reset)(void* slot) = nullptr;
  const void* (*identity)(const void* slot) = nullptr;  // the object's address; null if none
  std::shared_ptr<void> (*share)(const void* slot) = nullptr;

  // Objects, in the memory of one decoded graph: records are made blank (every field zero or
  // null).
  std::shared_ptr<void> (*create)(Arena& arena) = nullptr;
  std::shared_ptr<void> (*create_state)() = nullptr;  // Dictionary, List: the file's form
  std::shared_ptr<void> (*create_array)(size_t length, Arena& arena) = nullptr;
  void* (*array_data)(void* storage) = nullptr;       // the first element
  size_t (*slot_length)(const void* slot) = nullptr;  // arrays: the count, from the slot
  // Drops every reference the object holds (records, arrays, containers).
  void (*clear)(const TypeInfo& type, void* object, size_t length) = nullptr;

  // Dictionaries and lists.
  int32_t (*version)(const void* container) = nullptr;
  int32_t (*hash_size)(const void* dictionary) = nullptr;
  int32_t (*count)(const void* container) = nullptr;
  void (*visit_entries)(const void* dictionary, void* context,
                        void (*visit)(void* context, const void* key, const void* value)) = nullptr;
  const void* (*list_items)(const void* list) = nullptr;  // the Array slot of its items
  // Builds the container from its file form; false with a message if the form is inconsistent.
  // `exclusive`: nothing else refers to the entries' array, which may then be emptied.
  bool (*finish)(void* container, void* state, int32_t member_count, bool exclusive, std::string& error) = nullptr;

  // Metadata as the writer emits it after the object id, for each member count it writes.
  std::vector<uint8_t> metadata;
  std::vector<uint8_t> metadata_without_last;  // dictionaries that never had buckets

  bool is_value_type() const { return kind == TypeKind::Pair || kind == TypeKind::Tuple; }
};

}  // namespace base::nrbf
