/*
 * Encodes an object graph as an MS-NRBF stream, breadth first. Writing an object gives ids to the
 * objects it refers to and queues them, so a reference usually comes before the record it names,
 * and long chains of references do not deepen the call stack. Strings and value types are the
 * exception: they are written in place. Both encode functions run a StreamWriter over the State of
 * an EncodeScratch, which is reset before each run and holds the output, the queue and the id
 * tables. The graph must stay alive and unchanged until the run ends, because the queue keeps
 * plain pointers into it.
 */
#include "base/nrbf/Writer.h"

#include <cstring>
#include <stdexcept>

#include "base/nrbf/Bytes.h"
#include "base/nrbf/IdMaps.h"

namespace base::nrbf {
namespace {

// An object whose id is already given out but whose record is still to be written. For a pair
// array `object` is the dictionary itself, and for a comparer it is null.
struct Pending {
  const TypeInfo* type;
  const void* object;
  int32_t id;
  const TypeInfo* owner;  // pair arrays: the dictionary type they list
  const void* slot;       // arrays: a slot that holds them (it knows the count)
};
// The first class record written for a type, and how many members it described. An id of 0 means
// the type has not been written yet.
struct Metadata {
  int32_t id = 0;
  int32_t count = 0;
};

}  // namespace

// What an encode builds up: the output and the tables of ids. Kept by EncodeScratch between
// encodes, cleared but not given back.
struct EncodeScratch::State {
  // The vector's size is the room available, not the length of the stream. Bytes from `size`
  // onward are leftovers.
  std::vector<uint8_t> out;
  size_t size = 0;
  PointerIds ids;
  StringIds strings;
  std::vector<Pending> queue;
  std::vector<Metadata> metadata;
  std::vector<int32_t> comparer_ids;

  void reset(const ClassRegistry& registry) {
    // The buffer only grows here and old bytes are not wiped, since each one is overwritten before
    // `size` covers it.
    if (out.size() < 64 * 1024) out.resize(64 * 1024);
    size = 0;
    ids.clear();
    strings.clear();
    queue.clear();
    // Ids from an earlier stream mean nothing in the next one, so every type starts again as
    // unwritten.
    metadata.assign(registry.type_count(), Metadata{});
    comparer_ids.assign(registry.type_count(), 0);
  }
};

// The constructor and destructor are defined here because unique_ptr needs the complete State to
// destroy it.
EncodeScratch::EncodeScratch() : m_state(std::make_unique<State>()) {}
EncodeScratch::~EncodeScratch() = default;

namespace {

class StreamWriter {
 public:
  StreamWriter(const ClassRegistry& registry, EncodeScratch::State& state)
      : m_registry(registry),
        m_out(state.out),
        m_size(state.size),
        m_ids(state.ids),
        m_strings(state.strings),
        m_queue(state.queue),
        m_metadata(state.metadata),
        m_comparer_ids(state.comparer_ids) {
    state.reset(registry);
  }

  // The stream is m_out's first m_size bytes.
  void run(const TypeInfo& root_type, const void* root) {
    if (!m_registry.sealed()) throw std::logic_error("encode with an unsealed registry");
    // Header: root id 1, no header id, format version 1.0.
    put_byte(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
    put_int32(1);
    put_int32(-1);
    put_int32(1);
    put_int32(0);
    put_byte(static_cast<uint8_t>(RecordType::BinaryLibrary));
    put_int32(kWriterLibraryId);
    put_length_prefixed(m_registry.library());
    // Later ids start just above the library's, so they cannot collide with it. The root is
    // entered by hand under the id 1 that the header announced, so that a reference back to it
    // finds that id.
    m_next_id = kWriterLibraryId + 1;
    m_ids.insert(root, 1);
    m_queue.push_back(Pending{&root_type, root, 1, nullptr, nullptr});
    // The size is read again on each pass because write_object appends to the queue. The loop ends
    // once an object brings in nothing new.
    for (size_t head = 0; head < m_queue.size(); ++head) {
      // A copy, because a push during write_object may reallocate the queue and would leave a
      // reference dangling.
      const Pending pending = m_queue[head];
      write_object(pending);
    }
    put_byte(static_cast<uint8_t>(RecordType::MessageEnd));
  }

 private:

  // The pointer is good only until the next call, which may move the buffer. Growth at least
  // doubles it: a full 65536 bytes asked for 4 more becomes 131072.
  uint8_t* reserve(size_t count) {
    if (m_size + count > m_out.size()) m_out.resize(std::max(m_out.size() * 2, m_size + count));
    uint8_t* at = m_out.data() + m_size;
    m_size += count;
    return at;
  }
  void put_byte(uint8_t value) { *reserve(1) = value; }
  void put_int32(int32_t value) { std::memcpy(reserve(4), &value, 4); }
  void put_raw(const void* data, size_t count) {
    // An empty array may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (count) std::memcpy(reserve(count), data, count);
  }
  // Reserves five bytes for the prefix, the most a 32-bit length can take, and hands back the
  // unused ones at the end. A text of 300 bytes gets the prefix AC 02, so three bytes are
  // returned.
  void put_length_prefixed(std::string_view text) {
    uint8_t* at = reserve(5 + text.size());
    auto length = static_cast<uint32_t>(text.size());
    size_t used = 0;
    while (length >= 0x80) {
      at[used++] = static_cast<uint8_t>(length | 0x80);
      length >>= 7;
    }
    at[used++] = static_cast<uint8_t>(length);
    std::memcpy(at + used, text.data(), text.size());
    m_size -= 5 - used;
  }

  // The id is recorded as soon as the object is first met, before its record is written. That
  // queues an object once however many references lead to it, and lets cycles end. A find result
  // of 0 means unknown.
  int32_t id_of(const TypeInfo& type, const void* object, const void* slot) {
    if (int32_t id = m_ids.find(object)) return id;
    const int32_t id = m_next_id++;
    m_ids.insert(object, id);
    m_queue.push_back(Pending{&type, object, id, nullptr, slot});
    return id;
  }

  void put_reference(int32_t id) {
    put_byte(static_cast<uint8_t>(RecordType::MemberReference));
    put_int32(id);
  }

  // A class record: full metadata the first time the type is written, a reuse after. Only the
  // first shape written is reused, as the runtime does.
  void put_class_header(const TypeInfo& type, int32_t id, size_t count) {
    Metadata& known = m_metadata[static_cast<size_t>(type.index)];
    // The member count must match too, since a dictionary has two shapes. If the first one written
    // had three members, every later one with four repeats its full metadata.
    if (known.id != 0 && known.count == static_cast<int32_t>(count)) {
      put_byte(static_cast<uint8_t>(RecordType::ClassWithId));
      put_int32(id);
      put_int32(known.id);
      return;
    }
    put_byte(static_cast<uint8_t>(type.game_library ? RecordType::ClassWithMembersAndTypes
                                                    : RecordType::SystemClassWithMembersAndTypes));
    put_int32(id);
    // The shorter blob serves a dictionary written without its last member, the pair array.
    const std::vector<uint8_t>& blob =
        count == type.members.size() ? type.metadata : type.metadata_without_last;
    put_raw(blob.data(), blob.size());
    // `known` refers into the table, so this is what later records of the type will point to. A
    // second shape never replaces the first.
    if (known.id == 0) known = Metadata{id, static_cast<int32_t>(count)};
  }

  // Strings are matched by content, not by address: the first occurrence is written in place and
  // equal texts after it become references.
  void put_string(std::string_view text) {
    const size_t hash = StringIds::hash_of(text);
    if (int32_t id = m_strings.find(text, hash)) {
      put_reference(id);
      return;
    }
    const int32_t id = m_next_id++;
    m_strings.insert(text, hash, id);
    put_byte(static_cast<uint8_t>(RecordType::BinaryObjectString));
    put_int32(id);
    put_length_prefixed(text);
  }

  // Picks the shortest record for the run: one byte for a single null, two bytes for 2 to 255,
  // five bytes from 256 on.
  void put_nulls(int32_t run) {
    if (run == 0) return;
    if (run == 1) {
      put_byte(static_cast<uint8_t>(RecordType::ObjectNull));
    } else if (run < 256) {
      put_byte(static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
      put_byte(static_cast<uint8_t>(run));
    } else {
      put_byte(static_cast<uint8_t>(RecordType::ObjectNullMultiple));
      put_int32(run);
    }
  }

  // Primitives are written bare, because the class metadata has already given their types.
  // Strings, references and value types start with a record byte.
  void put_value(const MemberInfo& member, const void* slot) {
    switch (member.slot) {
      case SlotKind::Boolean:
        put_byte(*static_cast<const bool*>(slot) ? 1 : 0);
        break;
      case SlotKind::Int32:
      case SlotKind::Single:
        put_raw(slot, 4);
        break;
      case SlotKind::Int64:
        put_raw(slot, 8);
        break;
      case SlotKind::String: {
        const auto& text = *static_cast<const NullableString*>(slot);
        if (text.is_null())
          put_byte(static_cast<uint8_t>(RecordType::ObjectNull));
        else
          put_string(text.view());
        break;
      }
      case SlotKind::Key:
        put_string(*static_cast<const std::string*>(slot));
        break;
      case SlotKind::Reference: {
        const void* object = member.type->identity(slot);
        if (object == nullptr)
          put_byte(static_cast<uint8_t>(RecordType::ObjectNull));
        else
          put_reference(id_of(*member.type, object, slot));
        break;
      }
      case SlotKind::Value:
        // A value type has no identity, so it gets a negative id that no reference uses. The
        // number comes from the shared counter: at 12 the value becomes -12 and the next object
        // 13.
        put_class_header(*member.type, -(m_next_id++), member.type->members.size());
        put_members(*member.type, slot);
        break;
    }
  }

  // The members must go out in the order the metadata lists them, since the stream does not tag
  // the values.
  void put_members(const TypeInfo& type, const void* object) {
    const auto* base = static_cast<const char*>(object);
    for (const MemberInfo& member : type.members) put_value(member, base + member.offset);
  }

  void put_array_header(RecordType record, int32_t id, size_t length) {
    put_byte(static_cast<uint8_t>(record));
    put_int32(id);
    // Only this record states its shape: a kind byte and a rank of 1 before the length.
    if (record == RecordType::BinaryArray) {
      put_byte(0);  // single-dimensional
      put_int32(1);
    }
    put_int32(static_cast<int32_t>(length));
  }

  void write_object(const Pending& pending) {
    const TypeInfo& type = *pending.type;
    const void* object = pending.object;
    switch (type.kind) {
      case TypeKind::Record:
        put_class_header(type, pending.id, type.members.size());
        put_members(type, object);
        break;
      case TypeKind::Dictionary: {
        const int32_t hash_size = type.hash_size(object);
        // With a hash size of 0 the pair array is left out. DictionaryOps::finish insists on the
        // same pairing when it reads the dictionary back.
        const size_t count = hash_size > 0 ? 4 : 3;
        put_class_header(type, pending.id, count);
        put_int32(type.version(object));
        // One comparer object per comparer type serves all the dictionaries that use it. It has no
        // address to look up, so its id is kept here instead of in m_ids.
        int32_t& comparer = m_comparer_ids[static_cast<size_t>(type.comparer->index)];
        if (comparer == 0) {
          comparer = m_next_id++;
          m_queue.push_back(Pending{type.comparer, nullptr, comparer, nullptr, nullptr});
        }
        put_reference(comparer);
        put_int32(hash_size);
        if (count == 4) {
          // The entries are a new array object each time, never shared.
          const int32_t pairs = m_next_id++;
          // Queues the dictionary in place of an array, with its type as owner, because the
          // PairArray case lists the entries straight from it.
          m_queue.push_back(Pending{type.pairs, object, pairs, &type, nullptr});
          put_reference(pairs);
        }
        break;
      }
      case TypeKind::List: {
        put_class_header(type, pending.id, 3);
        // The items array is a Reference member, so this writes only a reference or a null. Size
        // and version follow in member order.
        put_value(type.members[0], type.list_items(object));
        const int32_t size = type.count(object);
        const int32_t version = type.version(object);
        put_int32(size);
        put_int32(version);
        break;
      }
      case TypeKind::Comparer:
        put_class_header(type, pending.id, 0);
        break;
      case TypeKind::PrimitiveArray: {
        // The object pointer is just the address of the elements; the count is known only to the
        // slot that holds them.
        const size_t length = type.slot_length(pending.slot);
        put_array_header(RecordType::ArraySinglePrimitive, pending.id, length);
        put_byte(static_cast<uint8_t>(type.primitive));
        put_raw(type.array_data(const_cast<void*>(object)), length * type.element_size);
        break;
      }
      case TypeKind::StringArray: {
        const size_t length = type.slot_length(pending.slot);
        put_array_header(RecordType::ArraySingleString, pending.id, length);
        const auto* items = static_cast<const NullableString*>(type.array_data(const_cast<void*>(object)));
        // Nulls are counted and written as one run before the next string or after the loop. The
        // items null, null, "a", null give a run of two, the string, then a single null.
        int32_t nulls = 0;
        for (size_t i = 0; i < length; ++i) {
          if (items[i].is_null()) {
            ++nulls;
            continue;
          }
          put_nulls(nulls);
          nulls = 0;
          put_string(items[i].view());
        }
        put_nulls(nulls);
        break;
      }
      case TypeKind::RecordArray: {
        const size_t length = type.slot_length(pending.slot);
        put_array_header(RecordType::BinaryArray, pending.id, length);
        put_byte(static_cast<uint8_t>(BinaryType::Class));
        // A class element type needs its name and library id after the type code, before the
        // items.
        put_length_prefixed(type.element->name);
        put_int32(kWriterLibraryId);
        const auto* items = static_cast<const char*>(type.array_data(const_cast<void*>(object)));
        int32_t nulls = 0;
        for (size_t i = 0; i < length; ++i) {
          // The element's C++ type is erased here, so the step is in bytes.
          const char* slot = items + i * type.element_size;
          const void* element = type.element->identity(slot);
          if (element == nullptr) {
            ++nulls;
            continue;
          }
          put_nulls(nulls);
          nulls = 0;
          put_reference(id_of(*type.element, element, slot));
        }
        put_nulls(nulls);
        break;
      }
      case TypeKind::PairArray: {
        const TypeInfo& dictionary = *pending.owner;
        // The count goes out before the entries, so it must equal the number that visit_entries
        // delivers.
        put_array_header(RecordType::BinaryArray, pending.id, static_cast<size_t>(dictionary.count(object)));
        put_byte(static_cast<uint8_t>(BinaryType::SystemClass));
        put_length_prefixed(type.element->name);
        struct Context {
          StreamWriter* writer;
          const TypeInfo* pair;
        } context{this, type.element};
        // visit_entries takes a plain function pointer, so the lambda captures nothing and gets
        // the writer and the pair type through the context.
        dictionary.visit_entries(object, &context, [](void* raw, const void* key, const void* value) {
          auto& c = *static_cast<Context*>(raw);
          c.writer->put_class_header(*c.pair, -(c.writer->m_next_id++), 2);
          c.writer->put_value(c.pair->members[0], key);
          c.writer->put_value(c.pair->members[1], value);
        });
        break;
      }
      case TypeKind::Pair:
      case TypeKind::Tuple:
        // Value types are written inside their holder, by put_value or by the pair array, so one
        // reaches the queue only if passed as the root or described as a reference type.
        throw std::logic_error("a value type cannot be written as an object of its own");
    }
  }

  const ClassRegistry& m_registry;
  std::vector<uint8_t>& m_out;
  // A reference, so the final length remains in the state after the temporary writer is gone.
  size_t& m_size;
  int32_t m_next_id = 1;
  PointerIds& m_ids;
  StringIds& m_strings;
  std::vector<Pending>& m_queue;
  std::vector<Metadata>& m_metadata;
  std::vector<int32_t>& m_comparer_ids;
};

}  // namespace

std::vector<uint8_t> encode(const ClassRegistry& registry, const TypeInfo& root_type, const void* root) {
  EncodeScratch scratch;
  EncodeScratch::State& state = *scratch.m_state;
  StreamWriter(registry, state).run(root_type, root);
  // Cuts off the spare room, so the vector returned holds exactly the stream.
  state.out.resize(state.size);
  // The move is needed because `out` is a member, which a plain return would copy.
  return std::move(state.out);
}

// The span points into the scratch's buffer and holds only until the next encode with that scratch
// or its destruction. The buffer is kept, which saves repeated encodes from allocating it again.
std::span<const uint8_t> encode(const ClassRegistry& registry, const TypeInfo& root_type, const void* root,
                                EncodeScratch& scratch) {
  EncodeScratch::State& state = *scratch.m_state;
  StreamWriter(registry, state).run(root_type, root);
  return std::span<const uint8_t>(state.out.data(), state.size);
}

}  // namespace base::nrbf
