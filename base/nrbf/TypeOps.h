// The operations a TypeInfo points to, generated for each C++ type that stands for a .NET type
// (see TypeInfo.h for which holds which), and the file's form of the containers while they are
// read. ClassRegistry fills TypeInfos with these; nothing else needs them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/Format.h"
#include "base/dotnet/Array.h"
#include "base/dotnet/Dictionary.h"
#include "base/dotnet/List.h"
#include "base/dotnet/ValueTuple.h"
#include "base/nrbf/Arena.h"
#include "base/nrbf/TypeInfo.h"

namespace base::nrbf {

// The file's form of the containers while they are read: their members as the stream gives
// them, turned into the container once every reference is resolved.
struct ComparerSlot {
  bool present = false;
};
template <class K, class V>
struct PairSlot {
  K key{};
  V value{};
};
template <class K, class V>
struct DictionaryState {
  int32_t version = 0;
  ComparerSlot comparer;
  int32_t hash_size = 0;
  std::shared_ptr<std::vector<PairSlot<K, V>>> pairs;
};
template <class T>
struct ListState {
  Array<T> items;
  int32_t size = 0;
  int32_t version = 0;
};

namespace detail {

template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsArray : std::false_type {};
template <class T> struct IsArray<Array<T>> : std::true_type {};
template <class T> struct IsTuple : std::false_type {};
template <class A, class B, class C> struct IsTuple<ValueTuple3<A, B, C>> : std::true_type {};
template <class A, class B, class C, class D>
struct IsTuple<ValueTuple4<A, B, C, D>> : std::true_type {};
template <class T> struct IsDictionary : std::false_type {};
template <class K, class V> struct IsDictionary<Dictionary<K, V>> : std::true_type {};
template <class T> struct IsList : std::false_type {};
template <class T> struct IsList<List<T>> : std::true_type {};

template <class R>
concept RecordClass = requires { R::members(); };

template <class K>
struct ComparerTag {};

template <class C, class T>
uint32_t offset_in(const C& object, const T& field) {
  return static_cast<uint32_t>(reinterpret_cast<const char*>(&field) -
                               reinterpret_cast<const char*>(&object));
}

// Sets the five slot operations a type's description needs (take, copy, reset, identity,
// share) from one operations struct.
template <class Operations>
void set_slot_operations(TypeInfo& type) {
  type.take = Operations::take;
  type.copy = Operations::copy;
  type.reset = Operations::reset;
  type.identity = Operations::identity;
  type.share = Operations::share;
}

// Slot operations of a std::shared_ptr<X> slot.
template <class Slot>
struct SharedSlot {
  static void take(void* slot, std::shared_ptr<void>&& object, size_t) {
    *static_cast<Slot*>(slot) = std::static_pointer_cast<typename Slot::element_type>(std::move(object));
  }
  static void copy(void* slot, const void* source) { *static_cast<Slot*>(slot) = *static_cast<const Slot*>(source); }
  static void reset(void* slot) { static_cast<Slot*>(slot)->reset(); }
  static const void* identity(const void* slot) { return static_cast<const Slot*>(slot)->get(); }
  static std::shared_ptr<void> share(const void* slot) { return *static_cast<const Slot*>(slot); }
};

// Slot operations of a base::Array<E> slot, and its storage (the elements, in one block with
// the count).
// Destroys an array that lives in an arena block and gives the block back.
template <class E>
struct ArenaArrayDeleter {
  size_t length;
  Arena* arena;
  void operator()(E* items) const noexcept {
    if constexpr (!std::is_trivially_destructible_v<E>) std::destroy_n(items, length);
    arena->deallocate();
  }
};

template <class E>
struct ArraySlot {
  static void take(void* slot, std::shared_ptr<void>&& object, size_t length) {
    static_cast<Array<E>*>(slot)->reset(std::static_pointer_cast<E[]>(std::move(object)), length);
  }
  static void copy(void* slot, const void* source) {
    *static_cast<Array<E>*>(slot) = *static_cast<const Array<E>*>(source);
  }
  static void reset(void* slot) { static_cast<Array<E>*>(slot)->reset(); }
  static const void* identity(const void* slot) {
    return static_cast<const Array<E>*>(slot)->storage().get();
  }
  static std::shared_ptr<void> share(const void* slot) {
    return static_cast<const Array<E>*>(slot)->storage();
  }
  static size_t length(const void* slot) {
    const auto& array = *static_cast<const Array<E>*>(slot);
    return array.is_null() ? 0 : array.size();
  }
  // The reader fills every element of an array of numbers from the stream, so those are left
  // uninitialised here.
  static std::shared_ptr<void> create(size_t length, Arena& arena) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
    if constexpr (std::is_arithmetic_v<E>)
      return std::allocate_shared_for_overwrite<E[]>(ArenaAllocator<E>(&arena), length);
    else
      return std::allocate_shared<E[]>(ArenaAllocator<E>(&arena), length);
#else
    // Standard libraries without shared arrays from an allocator (libc++ before 15): the elements
    // in one arena block, the control block in another, both given back to the arena.
    E* items = ArenaAllocator<E>(&arena).allocate(length);
    if constexpr (!std::is_arithmetic_v<E>) std::uninitialized_value_construct_n(items, length);
    return std::shared_ptr<E[]>(items, ArenaArrayDeleter<E>{length, &arena}, ArenaAllocator<E>(&arena));
#endif
  }
  static void* data(void* storage) { return storage; }
};

template <class E>
struct VectorStorage {
  static std::shared_ptr<void> create(size_t length, Arena&) { return std::make_shared<std::vector<E>>(length); }
  static void* data(void* storage) { return static_cast<std::vector<E>*>(storage)->data(); }
};

template <class K, class V>
struct DictionaryOps {
  using D = Dictionary<K, V>;
  using State = DictionaryState<K, V>;
  static std::shared_ptr<void> create(Arena& arena) { return std::allocate_shared<D>(ArenaAllocator<D>(&arena)); }
  static std::shared_ptr<void> create_state() { return std::make_shared<State>(); }
  static int32_t version(const void* d) { return static_cast<const D*>(d)->version(); }
  static int32_t hash_size(const void* d) { return static_cast<const D*>(d)->hash_size(); }
  static int32_t count(const void* d) { return static_cast<const D*>(d)->size(); }
  static void visit(const void* d, void* context, void (*fn)(void*, const void*, const void*)) {
    for (auto item : *static_cast<const D*>(d)) fn(context, &item.key, &item.value);
  }
  static void clear(const TypeInfo&, void* d, size_t) { static_cast<D*>(d)->clear(); }
  static void clear_pairs(const TypeInfo&, void* pairs, size_t) {
    static_cast<std::vector<PairSlot<K, V>>*>(pairs)->clear();
  }
  static bool finish(void* container, void* state, int32_t member_count, bool exclusive, std::string& error) {
    D& d = *static_cast<D*>(container);
    State& s = *static_cast<State*>(state);
    if (!s.comparer.present) return fail(error, "it has no comparer");
    if (s.hash_size < 0) return fail(error, format("its HashSize {0} is negative", s.hash_size));
    if (member_count < 4 && s.hash_size != 0)
      return fail(error, format("its HashSize is {0} but it has no KeyValuePairs", s.hash_size));
    if (member_count == 4 && s.hash_size == 0)
      return fail(error, "it has KeyValuePairs but its HashSize is 0");
    if (member_count == 4 && !s.pairs) return fail(error, "its KeyValuePairs is null");
    d.restore_hash_size(s.hash_size);
    if (s.pairs) {
      d.reserve(static_cast<int32_t>(s.pairs->size()));
      for (PairSlot<K, V>& pair : *s.pairs) {
        const bool added = exclusive ? d.try_add(std::move(pair.key), std::move(pair.value))
                                     : d.try_add(pair.key, pair.value);
        if (!added) return fail(error, format("the key {0} appears twice", pair.key));
      }
    }
    d.restore_version(s.version);
    return true;
  }
  static bool fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
  }
};

template <class T>
struct ListOps {
  using L = List<T>;
  using State = ListState<T>;
  static std::shared_ptr<void> create(Arena& arena) { return std::allocate_shared<L>(ArenaAllocator<L>(&arena)); }
  static std::shared_ptr<void> create_state() { return std::make_shared<State>(); }
  static int32_t version(const void* l) { return static_cast<const L*>(l)->version(); }
  static int32_t count(const void* l) { return static_cast<const L*>(l)->size(); }
  static const void* items(const void* l) { return &static_cast<const L*>(l)->items(); }
  static void clear(const TypeInfo&, void* l, size_t) { static_cast<L*>(l)->restore(L::empty_items(), 0, 0); }
  static bool finish(void* container, void* state, int32_t, bool, std::string& error) {
    State& s = *static_cast<State*>(state);
    if (s.items.is_null()) {
      error = "its _items is null";
      return false;
    }
    if (s.size < 0 || s.size > s.items.length()) {
      error = format("its _size {0} is outside its _items of length {1}", s.size, s.items.length());
      return false;
    }
    static_cast<L*>(container)->restore(s.items, s.size, s.version);
    return true;
  }
};

void clear_record(const TypeInfo& type, void* object, size_t length);
void clear_record_array(const TypeInfo& type, void* storage, size_t length);

}  // namespace detail

}  // namespace base::nrbf
