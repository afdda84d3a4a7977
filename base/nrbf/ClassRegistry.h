// The classes a save stream may hold, and the .NET types they bring with them. The game
// registers each record class once, by name, with an explicit call at start-up; the registry
// walks the class's member list and describes every type it meets (arrays, dictionaries with
// their comparers and key/value pairs, lists, tuples) the way the runtime's formatter writes
// them. Sealing it fixes the names and the metadata; the reader accepts only these classes and
// these shapes, and the writer writes exactly them.
//
//   base::nrbf::ClassRegistry registry("xiuxian, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
//   registry.add_class<道具>("道具");
//   registry.add_class<存档数据>("存档数据");   // order does not matter
//   registry.seal();
//   const base::nrbf::TypeInfo& root = registry.record<存档数据>();
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "base/Format.h"
#include "base/dotnet/Array.h"
#include "base/dotnet/Dictionary.h"
#include "base/dotnet/List.h"
#include "base/dotnet/Member.h"
#include "base/dotnet/NullableString.h"
#include "base/dotnet/ValueTuple.h"
#include "base/nrbf/TypeInfo.h"
#include "base/nrbf/TypeOps.h"

namespace base::nrbf {

// Works in two phases: add_class() collects types, keyed by their C++ type, and seal() freezes
// them for lookup by file name. The TypeInfo pointers it hands out belong to the registry and are
// valid only while it lives.
class ClassRegistry {
 public:
  // The library name is compared as a whole with the one in the file, so it must be the full name,
  // version and key token included.
  explicit ClassRegistry(std::string library) : m_library(std::move(library)) {}
  // The TypeInfos point at each other and the maps point into m_types, so a copied registry could
  // not simply copy its members.
  ClassRegistry(const ClassRegistry&) = delete;
  ClassRegistry& operator=(const ClassRegistry&) = delete;

  // R needs `static constexpr auto members()` and a constructor from base::Uninitialized.
  template <class R>
  void add_class(std::string_view name) {
    static_assert(detail::RecordClass<R>, "a record class lists its members in members()");
    if (m_sealed) throw std::logic_error("add_class after seal");
    // The type may already exist without a name, because a class added earlier has a member of
    // this type. That is what lets classes be added in any order; a name that is already set means
    // this class was added before.
    TypeInfo& type = *record_type<R>();
    if (!type.name.empty()) throw std::logic_error(format("class {0} registered twice", name));
    type.name = std::string(name);
    // This object serves only to measure where each member lies; its values are not used.
    const R blank{base::uninitialized};
    for_each_member<R>([&](const auto& member) {
      using T = typename std::decay_t<decltype(member)>::value_type;
      // Describing a member may add new types to m_types. `type` stays valid meanwhile because the
      // vector holds pointers, not the TypeInfos themselves.
      type.members.push_back(describe_slot<T>(std::string(member.name), detail::offset_in(blank, member.of(blank))));
    });
  }

  // Fixes names and metadata; throws std::logic_error if a class in use was never added.
  void seal();
  // Turns true only after seal() has completed; if seal() throws, it stays false.
  bool sealed() const { return m_sealed; }

  const std::string& library() const { return m_library; }

  template <class R>
  const TypeInfo& record() const {
    // A class known only as another's member has an entry but no name, and is refused like an
    // unknown one. Before seal() this already returns an added class, but its metadata is still
    // empty.
    auto found = m_by_cpp_type.find(std::type_index(typeid(R)));
    if (found == m_by_cpp_type.end() || found->second->name.empty())
      throw std::logic_error("record class not registered");
    return *found->second;
  }

  // Lookups by the names the file uses.
  const TypeInfo* find_game_class(std::string_view name) const;
  // This and the array lookups below return nullptr when no registered class brings such a type,
  // and also before seal().
  const TypeInfo* find_system_class(std::string_view name) const;
  const TypeInfo* record_array_of(const TypeInfo& record) const;
  const TypeInfo* pair_array_of(const TypeInfo& pair) const;
  const TypeInfo* primitive_array(PrimitiveType element) const;
  // Set as soon as a string array is met, so unlike its neighbours it does not wait for seal();
  // nullptr if there is none.
  const TypeInfo* string_array() const { return m_string_array; }
  // Counts arrays, pairs and comparers as well as classes. TypeInfo::index runs from 0 to one less
  // than this, so it can index a table of this size.
  size_t type_count() const { return m_types.size(); }

 private:
  // Adds an empty description and makes it findable at once; the caller fills in the rest. emplace
  // would keep an older entry under the same key, so callers look the key up first or use one that
  // belongs to them alone.
  TypeInfo* new_type(TypeKind kind, std::type_index key) {
    auto type = std::make_unique<TypeInfo>();
    type->kind = kind;
    type->index = static_cast<int32_t>(m_types.size());
    TypeInfo* raw = type.get();
    m_types.push_back(std::move(type));
    m_by_cpp_type.emplace(key, raw);
    return raw;
  }
  // The type found may still be incomplete, for instance a record without name or members. Callers
  // store the pointer and do not read through it.
  TypeInfo* find_cpp_type(std::type_index key) const {
    auto found = m_by_cpp_type.find(key);
    return found == m_by_cpp_type.end() ? nullptr : found->second;
  }

  // Maps the C++ type of a member to the way it is stored, adding the types it refers to. The type
  // code and primitive code are filled in later by seal().
  template <class T>
  MemberInfo describe_slot(std::string name, uint32_t offset) {
    MemberInfo m;
    m.name = std::move(name);
    m.offset = offset;
    if constexpr (std::is_same_v<T, bool>) {
      m.slot = SlotKind::Boolean;
    } else if constexpr (std::is_same_v<T, int32_t>) {
      m.slot = SlotKind::Int32;
    } else if constexpr (std::is_same_v<T, int64_t>) {
      m.slot = SlotKind::Int64;
    } else if constexpr (std::is_same_v<T, float>) {
      m.slot = SlotKind::Single;
    } else if constexpr (std::is_same_v<T, NullableString>) {
      // A NullableString can hold null and a plain std::string cannot, hence two slot kinds,
      // although seal() gives both the same type code in the file.
      m.slot = SlotKind::String;
    } else if constexpr (std::is_same_v<T, std::string>) {
      m.slot = SlotKind::Key;
    } else if constexpr (detail::IsTuple<T>::value) {
      // A tuple lies inside its owner rather than behind a pointer, so it is described as a value
      // with members of its own.
      m.slot = SlotKind::Value;
      m.type = tuple_type<T>();
    } else {
      m.slot = SlotKind::Reference;
      m.type = reference_type<T>();
    }
    return m;
  }

  // Records, dictionaries and lists are members through shared_ptr, while an Array is a member
  // directly. Anything else stops the build here, so an unsupported member type is found before
  // the program runs.
  template <class Slot>
  TypeInfo* reference_type() {
    if constexpr (detail::IsSharedPtr<Slot>::value) {
      using X = typename Slot::element_type;
      if constexpr (detail::RecordClass<X>)
        return record_type<X>();
      else if constexpr (detail::IsDictionary<X>::value)
        return dictionary_type<typename X::key_type, typename X::mapped_type>();
      else if constexpr (detail::IsList<X>::value)
        return list_type<typename X::value_type>();
      else
        static_assert(detail::RecordClass<X>, "unsupported shared member type");
    } else if constexpr (detail::IsArray<Slot>::value) {
      return array_type<typename Slot::value_type>();
    } else {
      // The condition repeats the test that has just failed because it must depend on Slot; a
      // plain false could be rejected even when this branch is not used.
      static_assert(detail::IsArray<Slot>::value, "unsupported member type");
    }
  }

  // Returns the type for R, creating it without name or members if it is new. Those come from
  // add_class(), and seal() throws if they never do.
  template <class R>
  TypeInfo* record_type() {
    const std::type_index key(typeid(R));
    if (TypeInfo* known = find_cpp_type(key)) return known;
    TypeInfo* type = new_type(TypeKind::Record, key);
    type->game_library = true;
    using Ops = detail::SharedSlot<std::shared_ptr<R>>;
    detail::set_slot_operations<Ops>(*type);
    // The object and its control block are carved from the arena in one piece. The conversion to
    // shared_ptr<void> keeps the control block, so the right destructor still runs and the arena
    // is still told when the memory is given up.
    type->create = [](Arena& arena) {
      return std::shared_ptr<void>(std::allocate_shared<R>(ArenaAllocator<R>(&arena), base::uninitialized));
    };
    type->clear = detail::clear_record;
    return type;
  }

  // One description serves each use of Array<E>, including the backing array of a List<E>, because
  // both look it up by the same key.
  template <class E>
  TypeInfo* array_type() {
    const std::type_index key(typeid(Array<E>));
    if (TypeInfo* known = find_cpp_type(key)) return known;
    TypeInfo* type;
    if constexpr (std::is_same_v<E, int32_t> || std::is_same_v<E, float> ||
                  std::is_same_v<E, int64_t>) {
      type = new_type(TypeKind::PrimitiveArray, key);
      type->primitive = std::is_same_v<E, int32_t>   ? PrimitiveType::Int32
                        : std::is_same_v<E, float> ? PrimitiveType::Single
                                                   : PrimitiveType::Int64;
    } else if constexpr (std::is_same_v<E, NullableString>) {
      type = new_type(TypeKind::StringArray, key);
      m_string_array = type;
    } else {
      static_assert(detail::IsSharedPtr<E>::value, "arrays hold numbers, strings or records");
      // The record is created first if it is new, so it has a lower index than its array. It still
      // needs its own add_class() call.
      TypeInfo* record = record_type<typename E::element_type>();
      type = new_type(TypeKind::RecordArray, key);
      type->element = record;
      type->game_library = true;
      // Only record arrays get a clear operation here, since numbers and strings hold no
      // references to reset.
      type->clear = detail::clear_record_array;
    }
    // The step between elements in clear_record_array(). Where a shared_ptr takes 16 bytes, as is
    // usual on 64-bit platforms, element 3 of a record array starts at byte 48.
    type->element_size = sizeof(E);
    using Ops = detail::ArraySlot<E>;
    detail::set_slot_operations<Ops>(*type);
    type->create_array = Ops::create;
    type->array_data = Ops::data;
    type->slot_length = Ops::length;
    return type;
  }

  // A comparer has no C++ object behind it: the slot is just a flag saying that one is present. So
  // create and share give an empty pointer, identity gives nullptr, and take and copy set the flag
  // without looking at what they are passed.
  template <class K>
  TypeInfo* comparer_type() {
    const std::type_index key(typeid(detail::ComparerTag<K>));
    if (TypeInfo* known = find_cpp_type(key)) return known;
    TypeInfo* type = new_type(TypeKind::Comparer, key);
    type->take = [](void* slot, std::shared_ptr<void>&&, size_t) {
      static_cast<ComparerSlot*>(slot)->present = true;
    };
    type->copy = [](void* slot, const void*) { static_cast<ComparerSlot*>(slot)->present = true; };
    type->reset = [](void* slot) { static_cast<ComparerSlot*>(slot)->present = false; };
    type->identity = [](const void*) -> const void* { return nullptr; };
    type->share = [](const void*) { return std::shared_ptr<void>(); };
    type->create = [](Arena&) { return std::shared_ptr<void>(); };
    // The key type the comparer is for, which its name carries.
    type->primitive = std::is_same_v<K, std::string> ? PrimitiveType::String : PrimitiveType::Int32;
    return type;
  }

  // Adds up to four types for one dictionary: the dictionary, its pair, the array of pairs and the
  // comparer. The comparer is shared by all dictionaries with the same key type.
  template <class K, class V>
  TypeInfo* dictionary_type() {
    static_assert(std::is_same_v<K, std::string> || std::is_same_v<K, int32_t>,
                  "dictionary keys are strings or int32");
    const std::type_index key(typeid(Dictionary<K, V>));
    if (TypeInfo* known = find_cpp_type(key)) return known;
    TypeInfo* type = new_type(TypeKind::Dictionary, key);

    using Pair = PairSlot<K, V>;
    // No lookup is needed for the pair and the pair array: their keys contain both K and V, and
    // the check above lets each combination through once.
    TypeInfo* pair = new_type(TypeKind::Pair, std::type_index(typeid(Pair)));
    const Pair blank_pair{};
    pair->members.push_back(describe_slot<K>("key", detail::offset_in(blank_pair, blank_pair.key)));
    pair->members.push_back(describe_slot<V>("value", detail::offset_in(blank_pair, blank_pair.value)));

    using PairStorage = std::shared_ptr<std::vector<Pair>>;
    TypeInfo* pairs = new_type(TypeKind::PairArray, std::type_index(typeid(std::vector<Pair>)));
    pairs->element = pair;
    pairs->element_size = sizeof(Pair);
    using PairOps = detail::SharedSlot<PairStorage>;
    detail::set_slot_operations<PairOps>(*pairs);
    pairs->create_array = detail::VectorStorage<Pair>::create;
    pairs->array_data = detail::VectorStorage<Pair>::data;
    pairs->clear = detail::DictionaryOps<K, V>::clear_pairs;

    using State = DictionaryState<K, V>;
    // The member offsets below are measured in DictionaryState, not in Dictionary, so they must be
    // applied only to a state object. This is also why the type has its own clear operation
    // instead of clear_record.
    const State blank{};
    type->pairs = pairs;
    type->element = pair;
    type->comparer = comparer_type<K>();
    // The members must be added in file order, since the reader compares them by position.
    // KeyValuePairs has to stay last, because the short form of the record is made by dropping the
    // last member.
    type->members.push_back(describe_slot<int32_t>("Version", detail::offset_in(blank, blank.version)));
    // Filled in by hand because describe_slot() would refuse the slot: it is neither a shared_ptr
    // nor an Array. The pairs below need the same, being a shared vector rather than a record,
    // dictionary or list.
    MemberInfo comparer;
    comparer.name = "Comparer";
    comparer.slot = SlotKind::Reference;
    comparer.type = type->comparer;
    comparer.offset = detail::offset_in(blank, blank.comparer);
    type->members.push_back(comparer);
    type->members.push_back(describe_slot<int32_t>("HashSize", detail::offset_in(blank, blank.hash_size)));
    MemberInfo entries;
    entries.name = "KeyValuePairs";
    entries.slot = SlotKind::Reference;
    entries.type = pairs;
    entries.offset = detail::offset_in(blank, blank.pairs);
    type->members.push_back(entries);

    using Ops = detail::DictionaryOps<K, V>;
    using Slot = detail::SharedSlot<std::shared_ptr<Dictionary<K, V>>>;
    detail::set_slot_operations<Slot>(*type);
    type->create = Ops::create;
    type->create_state = Ops::create_state;
    type->version = Ops::version;
    type->hash_size = Ops::hash_size;
    type->count = Ops::count;
    type->visit_entries = Ops::visit;
    type->finish = Ops::finish;
    type->clear = Ops::clear;
    return type;
  }

  // As with dictionaries, the offsets are measured in a separate state type, here ListState, and
  // the members are added in file order.
  template <class T>
  TypeInfo* list_type() {
    const std::type_index key(typeid(List<T>));
    if (TypeInfo* known = find_cpp_type(key)) return known;
    TypeInfo* items = array_type<T>();
    TypeInfo* type = new_type(TypeKind::List, key);
    // This is the array type, not the item type; name_of() goes one step further to find the
    // item's name.
    type->element = items;
    using State = ListState<T>;
    const State blank{};
    MemberInfo items_member;
    items_member.name = "_items";
    items_member.slot = SlotKind::Reference;
    items_member.type = items;
    items_member.offset = detail::offset_in(blank, blank.items);
    type->members.push_back(items_member);
    // The backing array may be longer than the list: three items in an array of four give a _size
    // of 3.
    type->members.push_back(describe_slot<int32_t>("_size", detail::offset_in(blank, blank.size)));
    type->members.push_back(describe_slot<int32_t>("_version", detail::offset_in(blank, blank.version)));
    using Ops = detail::ListOps<T>;
    using Slot = detail::SharedSlot<std::shared_ptr<List<T>>>;
    detail::set_slot_operations<Slot>(*type);
    type->create = Ops::create;
    type->create_state = Ops::create_state;
    type->version = Ops::version;
    type->count = Ops::count;
    type->list_items = Ops::items;
    type->finish = Ops::finish;
    type->clear = Ops::clear;
    return type;
  }

  // Sets no create or slot operations, because a tuple is not an object of its own. Code that
  // walks members has to go into it, as clear_record() does, instead of calling its reset.
  template <class T>
  TypeInfo* tuple_type() {
    const std::type_index key(typeid(T));
    if (TypeInfo* known = find_cpp_type(key)) return known;
    TypeInfo* type = new_type(TypeKind::Tuple, key);
    const T blank{};
    // decltype on a plain member access gives the declared type without the const of `blank`. With
    // the const, the exact type comparisons in describe_slot() would not match.
    type->members.push_back(describe_slot<decltype(blank.Item1)>("Item1", detail::offset_in(blank, blank.Item1)));
    type->members.push_back(describe_slot<decltype(blank.Item2)>("Item2", detail::offset_in(blank, blank.Item2)));
    type->members.push_back(describe_slot<decltype(blank.Item3)>("Item3", detail::offset_in(blank, blank.Item3)));
    // Present in ValueTuple4 only; for a ValueTuple3 the test is false and the type ends with
    // three members.
    if constexpr (requires { blank.Item4; })
      type->members.push_back(describe_slot<decltype(blank.Item4)>("Item4", detail::offset_in(blank, blank.Item4)));
    return type;
  }

  std::string qualified_name(const MemberInfo& member) const;
  // Throws std::logic_error for a record that was never added, which is how seal() detects one.
  const std::string& name_of(TypeInfo& type);
  // Needs the names of all types and the type codes of this type's members to be set already.
  void build_metadata(TypeInfo& type);

  std::string m_library;
  bool m_sealed = false;
  // Owns the types, in order of their index. The other containers and the links between types
  // borrow pointers from here.
  std::vector<std::unique_ptr<TypeInfo>> m_types;
  // Finds a type by its C++ type while classes are being added; the maps below are filled by
  // seal().
  std::unordered_map<std::type_index, TypeInfo*> m_by_cpp_type;
  std::unordered_map<std::string, const TypeInfo*> m_game_classes;
  std::unordered_map<std::string, const TypeInfo*> m_system_classes;
  // From a record or pair type to the array type that holds it.
  std::unordered_map<const TypeInfo*, const TypeInfo*> m_array_of;
  TypeInfo* m_string_array = nullptr;
  // Indexed by the PrimitiveType code, so codes 0 to 18 fit; entries stay nullptr for element
  // types not in use.
  const TypeInfo* m_primitive_arrays[19] = {};
};

}  // namespace base::nrbf
