/*
 * Turns the types gathered by add_class into the names, type codes and bytes that the file format
 * uses. seal() does this in three passes over all types: names, then member type codes, then
 * lookup tables and metadata, which need the first two. name_of() and qualified_name() call each
 * other to spell out nested generic names. The find functions answer from the tables seal() fills
 * and find nothing before it. The clear functions use the same member descriptions to reset the
 * references inside a live object.
 */
#include "base/nrbf/ClassRegistry.h"

#include <iterator>

#include "base/nrbf/Bytes.h"

namespace base::nrbf {

namespace detail {

// Resets the reference slots of one object and leaves numbers and strings as they are. A tuple is
// stored inside its owner, so its references are reached by recursion, with offsets counted from
// the start of the tuple. The unnamed size is there so that records and arrays share one `clear`
// signature.
void clear_record(const TypeInfo& type, void* object, size_t) {
  auto* base = static_cast<char*>(object);
  for (const MemberInfo& member : type.members) {
    if (member.slot == SlotKind::Reference)
      member.type->reset(base + member.offset);
    else if (member.slot == SlotKind::Value)
      clear_record(*member.type, base + member.offset, 0);
  }
}

// Elements are found by stepping element_size bytes at a time, so `length` must not exceed the
// number of elements in the storage.
void clear_record_array(const TypeInfo& type, void* storage, size_t length) {
  auto* data = static_cast<char*>(type.array_data(storage));
  for (size_t i = 0; i < length; ++i) type.element->reset(data + i * type.element_size);
}

}  // namespace detail

namespace {

const char* primitive_name(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "System.Boolean";
    case PrimitiveType::Int32: return "System.Int32";
    case PrimitiveType::Int64: return "System.Int64";
    case PrimitiveType::Single: return "System.Single";
    case PrimitiveType::String: return "System.String";
    default: return "System.Object";
  }
}

std::string system_qualified(std::string_view name) {
  return std::string(name) + ", " + kSystemLibrary;
}

}  // namespace

// Gives "type name, library name", the form a type takes inside the brackets of a generic name.
// The casts are needed because name_of() stores a name the first time it is asked for; once the
// registry is sealed all names exist and nothing is written.
std::string ClassRegistry::qualified_name(const MemberInfo& member) const {
  switch (member.slot) {
    case SlotKind::Boolean: return system_qualified("System.Boolean");
    case SlotKind::Int32: return system_qualified("System.Int32");
    case SlotKind::Int64: return system_qualified("System.Int64");
    case SlotKind::Single: return system_qualified("System.Single");
    case SlotKind::String:
    case SlotKind::Key: return system_qualified("System.String");
    case SlotKind::Reference:
    case SlotKind::Value: {
      auto* type = const_cast<TypeInfo*>(member.type);
      const std::string& name = const_cast<ClassRegistry*>(this)->name_of(*type);
      return type->game_library ? name + ", " + m_library : system_qualified(name);
    }
  }
  return {};
}

// Builds the name on first use and returns the stored one afterwards. The recursion goes from a
// container to its parts and stops at a record, whose name add_class has already set, so classes
// that refer to each other do not loop.
const std::string& ClassRegistry::name_of(TypeInfo& type) {
  if (!type.name.empty()) return type.name;
  switch (type.kind) {
    case TypeKind::Record:
      // A record gets here without a name when some member refers to it but add_class was not
      // called for it.
      throw std::logic_error("a record class is used as a member but was never registered");
    case TypeKind::RecordArray:
      type.name = name_of(*const_cast<TypeInfo*>(type.element)) + "[]";
      break;
    case TypeKind::PrimitiveArray:
      type.name = std::string(primitive_name(type.primitive)) + "[]";
      break;
    case TypeKind::StringArray:
      type.name = "System.String[]";
      break;
    case TypeKind::Dictionary:
      // The element of a dictionary type is its pair type, so members 0 and 1 are the key and the
      // value.
      type.name = "System.Collections.Generic.Dictionary`2[[" + qualified_name(type.element->members[0]) +
                  "],[" + qualified_name(type.element->members[1]) + "]]";
      break;
    case TypeKind::Pair:
      type.name = "System.Collections.Generic.KeyValuePair`2[[" + qualified_name(type.members[0]) +
                  "],[" + qualified_name(type.members[1]) + "]]";
      break;
    case TypeKind::PairArray:
      type.name = name_of(*const_cast<TypeInfo*>(type.element)) + "[]";
      break;
    case TypeKind::Comparer:
      type.name = "System.Collections.Generic.GenericEqualityComparer`1[[" +
                  system_qualified(primitive_name(type.primitive)) + "]]";
      break;
    case TypeKind::List: {
      // A list's element is its backing array type, not the item type, so the item's name is taken
      // from what that array holds.
      const TypeInfo& items = *type.element;
      std::string item;
      if (items.kind == TypeKind::RecordArray) {
        item = name_of(*const_cast<TypeInfo*>(items.element)) + ", " + m_library;
      } else if (items.kind == TypeKind::StringArray) {
        item = system_qualified("System.String");
      } else {
        item = system_qualified(primitive_name(items.primitive));
      }
      type.name = "System.Collections.Generic.List`1[[" + item + "]]";
      break;
    }
    case TypeKind::Tuple: {
      // A mount, (name, price, escape chance), gives System.ValueTuple`3 followed by the qualified
      // String, Int32 and Single, each in its own brackets.
      std::string name = "System.ValueTuple`" + std::to_string(type.members.size()) + "[";
      for (size_t i = 0; i < type.members.size(); ++i)
        name += (i ? ",[" : "[") + qualified_name(type.members[i]) + "]";
      type.name = name + "]";
      break;
    }
  }
  return type.name;
}

// Prepares the part of a class record that is the same for each object of the type, in the order
// read_class_metadata() reads it. The object id varies, so it is not included. A game class "AB"
// with one int32 member "n" takes 3 bytes for its name, 4 for the count, 2 for the member name, 1
// for the type code, 1 for the primitive code and 4 for the library id: 15 in all.
void ClassRegistry::build_metadata(TypeInfo& type) {
  const bool game = type.game_library;
  auto blob = [&](size_t count) {
    std::vector<uint8_t> out;
    append_length_prefixed(out, type.name);
    append_int32(out, static_cast<int32_t>(count));
    for (size_t i = 0; i < count; ++i) append_length_prefixed(out, type.members[i].name);
    for (size_t i = 0; i < count; ++i) append_byte(out, static_cast<uint8_t>(type.members[i].binary_type));
    for (size_t i = 0; i < count; ++i) {
      const MemberInfo& member = type.members[i];
      switch (member.binary_type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
          append_byte(out, static_cast<uint8_t>(member.primitive));
          break;
        case BinaryType::SystemClass:
          append_length_prefixed(out, member.type->name);
          break;
        case BinaryType::Class:
          append_length_prefixed(out, member.type->name);
          append_int32(out, kWriterLibraryId);
          break;
        default:
          break;
      }
    }
    if (game) append_int32(out, kWriterLibraryId);
    return out;
  };
  type.metadata = blob(type.members.size());
  // The shorter form, for a dictionary record that lists three members; it drops whichever member
  // was registered last.
  if (type.kind == TypeKind::Dictionary) type.metadata_without_last = blob(type.members.size() - 1);
}

void ClassRegistry::seal() {
  if (m_sealed) return;
  // All names come first because a type's metadata contains the names of its members' types, which
  // may stand later in m_types.
  for (auto& type : m_types) name_of(*type);
  for (auto& type : m_types) {
    for (MemberInfo& member : type->members) {
      switch (member.slot) {
        case SlotKind::Boolean: member.primitive = PrimitiveType::Boolean; break;
        case SlotKind::Int32: member.primitive = PrimitiveType::Int32; break;
        case SlotKind::Int64: member.primitive = PrimitiveType::Int64; break;
        case SlotKind::Single: member.primitive = PrimitiveType::Single; break;
        default: break;
      }
      switch (member.slot) {
        case SlotKind::Boolean:
        case SlotKind::Int32:
        case SlotKind::Int64:
        case SlotKind::Single: member.binary_type = BinaryType::Primitive; break;
        case SlotKind::String:
        case SlotKind::Key: member.binary_type = BinaryType::String; break;
        case SlotKind::Value:
          member.binary_type = member.type->game_library ? BinaryType::Class : BinaryType::SystemClass;
          break;
        case SlotKind::Reference:
          // An array of records counts as a game class here, and its name ends in "[]".
          // Dictionaries, lists, comparers and pair arrays fall to the default and are written as
          // system classes.
          switch (member.type->kind) {
            case TypeKind::Record:
            case TypeKind::RecordArray: member.binary_type = BinaryType::Class; break;
            case TypeKind::PrimitiveArray:
              member.binary_type = BinaryType::PrimitiveArray;
              member.primitive = member.type->primitive;
              break;
            case TypeKind::StringArray: member.binary_type = BinaryType::StringArray; break;
            default: member.binary_type = BinaryType::SystemClass; break;
          }
          break;
      }
    }
  }
  for (auto& type : m_types) {
    switch (type->kind) {
      case TypeKind::Record:
        // The file identifies a class by name alone, so two C++ types under one name could not be
        // told apart when reading.
        if (!m_game_classes.emplace(type->name, type.get()).second)
          throw std::logic_error("two classes named " + type->name);
        build_metadata(*type);
        break;
      case TypeKind::Dictionary:
      case TypeKind::List:
      case TypeKind::Comparer:
      case TypeKind::Pair:
      case TypeKind::Tuple:
        if (!m_system_classes.emplace(type->name, type.get()).second)
          throw std::logic_error("two types named " + type->name);
        build_metadata(*type);
        break;
      case TypeKind::RecordArray:
      case TypeKind::PairArray:
        // Record arrays and pair arrays share this map, keyed by what they hold, which is why
        // pair_array_of() can simply call record_array_of().
        m_array_of.emplace(type->element, type.get());
        break;
      case TypeKind::PrimitiveArray:
        m_primitive_arrays[static_cast<size_t>(type->primitive)] = type.get();
        break;
      default:
        break;
    }
  }
  m_sealed = true;
}

const TypeInfo* ClassRegistry::find_game_class(std::string_view name) const {
  // The map's keys are std::string, so the view is copied for the lookup.
  auto found = m_game_classes.find(std::string(name));
  return found == m_game_classes.end() ? nullptr : found->second;
}

const TypeInfo* ClassRegistry::find_system_class(std::string_view name) const {
  auto found = m_system_classes.find(std::string(name));
  return found == m_system_classes.end() ? nullptr : found->second;
}

const TypeInfo* ClassRegistry::record_array_of(const TypeInfo& record) const {
  auto found = m_array_of.find(&record);
  return found == m_array_of.end() ? nullptr : found->second;
}

const TypeInfo* ClassRegistry::pair_array_of(const TypeInfo& pair) const { return record_array_of(pair); }

const TypeInfo* ClassRegistry::primitive_array(PrimitiveType element) const {
  const auto code = static_cast<size_t>(element);
  // A code beyond the table gives nullptr, just like a primitive type that no registered class
  // keeps in an array.
  return code < std::size(m_primitive_arrays) ? m_primitive_arrays[code] : nullptr;
}

}  // namespace base::nrbf
