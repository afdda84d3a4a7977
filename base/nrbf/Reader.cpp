/*
 * Decodes a byte stream in one forward pass, then settles what could not be known on the way. The
 * run loop takes top-level records while no frame is open and otherwise lets step fill the
 * innermost frame. Objects enter the id table before their contents are read, so a reference is
 * connected at once if its target is known and becomes a fixup if not. After the end record,
 * finish connects the fixups, runs the types' finish hooks, checks root and depth, and drops what
 * the root does not reach. A malformed stream raises DecodeFailure, which decode turns into an
 * error result after the reader has cleaned up.
 */
#include "base/nrbf/Reader.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "base/nrbf/ClassRecords.h"
#include "base/nrbf/ObjectIds.h"
#include "base/nrbf/ReferenceDepth.h"

namespace base::nrbf {
namespace {

using detail::describe_record;
using detail::printable;

// Serves one stream and one run: the node table, the budget and the read position are used up by
// it. The base class holds the position and reads class metadata.
class StreamReader : ClassRecordReader {
 public:
  StreamReader(const ClassRegistry& registry, std::span<const uint8_t> bytes, const DecodeLimits& limits)
      : ClassRecordReader(registry, bytes),
        m_limits(limits),
        m_arena(Arena::create(bytes.size() * 4)),
        m_element_budget(bytes.size()),
        // The game's saves have about one object per 70 bytes, one forward reference per 70
        // and one id per 60; the tables grow when a stream has more. No stream holds more ids
        // than it has bytes.
        m_ids(bytes.size() / 48 + 16, bytes.size()) {
    // Starting sizes only, with 16 as a floor for tiny streams: 6,400 bytes reserve 116 nodes, 116
    // fixups and 149 edges. Growth may move the nodes, so slots must never point into a Node
    // itself.
    m_nodes.reserve(bytes.size() / 64 + 16);
    m_fixups.reserve(bytes.size() / 64 + 16);
    m_edges.reserve(bytes.size() / 48 + 16);
  }

  // The nodes let go of their objects before the arena is released, because those objects were
  // created in it.
  ~StreamReader() {
    release_all();
    m_arena->release();
  }

  // Alternates between opening a record and stepping through its contents. Since open frames come
  // first, MessageEnd is recognised only when every started object and array is complete.
  std::shared_ptr<void> run(const TypeInfo& root_type) {
    read_header();
    for (;;) {
      if (m_depth > 0) {
        step();
        continue;
      }
      // Taken before the record byte is consumed, so that errors point at the start of the record.
      const size_t at = offset();
      if (m_pos == m_end) fail(at, "the stream ends before its MessageEnd record");
      const uint8_t record = *m_pos++;
      switch (static_cast<RecordType>(record)) {
        case RecordType::BinaryLibrary: read_library(at); break;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes: begin_object(record, at); break;
        case RecordType::BinaryObjectString: {
          const int32_t id = read_object_id(at);
          register_string(id, read_text("a string"), at);
          break;
        }
        case RecordType::BinaryArray: begin_binary_array(at); break;
        case RecordType::ArraySinglePrimitive: read_primitive_array(at); break;
        case RecordType::ArraySingleString: begin_string_array(at); break;
        case RecordType::MessageEnd:
          // The end record must also be the last byte; a valid graph followed by extra data is
          // refused before finish runs.
          if (m_pos != m_end)
            fail(offset(), format("{0} bytes follow the MessageEnd record", m_end - m_pos));
          return finish(root_type);
        default:
          fail(at, format("expected a top-level record, found {0}", describe_record(record)));
      }
    }
  }

 private:
  // An object of the stream. The node holds it until the first reference to it, which takes
  // over the handle; later references copy from that first slot.
  struct Node {
    // Types are compared by address throughout, so each class must have a single TypeInfo in the
    // registry.
    const TypeInfo* type;
    std::shared_ptr<void> object;
    // Still points at the object after the handle has moved into a slot; finish works through it.
    void* raw;
    // Null until the first reference is connected. From then on it is the place copies and shares
    // are taken from, so the memory it lies in must outlive them.
    void* owner_slot;
    std::shared_ptr<void> state;  // dictionaries and lists: their members as read
    uint32_t offset;
    // The number of members the class record listed, handed to the type's finish hook; 0 for
    // arrays.
    int32_t member_count;
    size_t length;  // arrays
    // Counts connected references, fixups included, so it is final only once finish has worked
    // through m_fixups.
    int32_t references;
    int32_t entries = -1;  // dictionaries: the node of their KeyValuePairs array
  };
  // A reference whose target was not yet defined. The slot lies in an object, array or state that
  // stays where it is, so its address still holds when finish fills it.
  struct Fixup {
    void* slot;
    const TypeInfo* type;
    int32_t id;
    // The index of the node that holds the slot, needed to record the edge for the depth check.
    int32_t from;
    uint32_t offset;
  };
  // Members are laid out by the type's member table and the other kinds by element position. Only
  // Members and Pairs can open a further frame, for a value stored in place.
  enum class FrameKind : uint8_t { Members, Records, Strings, Pairs };
  struct Frame {
    FrameKind kind;
    const TypeInfo* type;
    char* base;
    // The next member or element to read. It is advanced before a nested value opens its frame, so
    // the outer frame resumes after that value.
    int32_t index;
    int32_t count;
    // The node that references read here are charged to. A value stored in place has no node of
    // its own and passes on the one around it.
    int32_t node;
  };
  static constexpr int kMaxFrames = 8;

  // --- ids -------------------------------------------------------------------------------

  int32_t lookup(int32_t id) const { return m_ids.lookup(id); }
  void define(int32_t id, int32_t code, size_t at) {
    if (!m_ids.define(id, code)) fail(at, format("object id {0} is defined twice", id));
  }
  // Registers an object under its id and returns its index. The table stores index + 1, because 0
  // means undefined: the first object has index 0 and code 1.
  int32_t add_node(int32_t id, const TypeInfo& type, std::shared_ptr<void> object, size_t at,
                   int32_t member_count, size_t length) {
    const auto index = static_cast<int32_t>(m_nodes.size());
    define(id, index + 1, at);
    // Read before the handle is moved into the node, which leaves `object` empty.
    void* raw = object.get();
    m_nodes.push_back(Node{&type, std::move(object), raw, nullptr, nullptr, static_cast<uint32_t>(at), member_count,
                           length, 0});
    return index;
  }
  // Strings take negative codes, so one lookup tells them from objects: the third string gets -3
  // and is found again at -(-3) - 1 = 2.
  void register_string(int32_t id, std::string_view text, size_t at) {
    define(id, -static_cast<int32_t>(m_strings.size()) - 1, at);
    m_strings.push_back(text);
  }

  // --- records ---------------------------------------------------------------------------

  void read_header() {
    const uint8_t record = read_byte("the stream header");
    if (record != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
      fail(0, format("expected the stream header, found {0}", describe_record(record)));
    m_root_id = read_int32("the stream header");
    read_int32("the stream header");  // header id: no headers follow in either case
    const size_t version_at = offset();
    const int32_t major = read_int32("the stream header");
    const int32_t minor = read_int32("the stream header");
    if (major != 1 || minor != 0)
      fail(version_at, format("format version {0}.{1}, expected 1.0", major, minor));
    // The root id follows the single record byte, hence offset 1. Whether the id names an object
    // of the right type can be told only in finish.
    if (m_root_id <= 0) fail(1, format("root id {0} is not positive", m_root_id));
  }

  void push(FrameKind kind, const TypeInfo& type, char* base, int32_t count, int32_t node, size_t at) {
    // An empty array or a class without members gets no frame, so step always starts on a frame
    // that had something to read.
    if (count == 0) return;
    if (m_depth == kMaxFrames) fail(at, "value types nest deeper than the registered classes do");
    m_frames[m_depth++] = Frame{kind, &type, base, 0, count, node};
  }

  // Creates the object and opens a frame for its members. Its node exists before the first member
  // is read, so a member may refer back to its own object.
  void begin_object(uint8_t record, size_t at) {
    const int32_t id = read_object_id(at);
    // add_node would catch the duplicate too, but only after the metadata had been read and
    // registered under the same id.
    if (lookup(id) != 0) fail(at, format("object id {0} is defined twice", id));
    ClassMetadata metadata;
    if (record == static_cast<uint8_t>(RecordType::ClassWithId)) {
      metadata = find_metadata(at);
    } else {
      metadata = read_class_metadata(record, at);
      register_metadata(id, metadata, at);
    }
    const TypeInfo& type = *metadata.type;
    if (type.is_value_type()) fail(at, format("a {0} cannot stand alone", type.name));
    std::shared_ptr<void> object = type.create(*m_arena);
    const int32_t node = add_node(id, type, object, at, metadata.count, 0);
    char* base = static_cast<char*>(object.get());
    // Types with a state have their members read into it instead of into the object; the finish
    // hook later builds the object from it. The state is a separate allocation, so its slots stay
    // put when m_nodes grows.
    if (type.create_state) {
      m_nodes.back().state = type.create_state();
      base = static_cast<char*>(m_nodes.back().state.get());
    }
    push(FrameKind::Members, type, base, metadata.count, node, at);
  }

  // A value type stored in place (a key/value pair, a tuple): its class record comes inline.
  void begin_value(const TypeInfo& type, char* slot, int32_t node) {
    size_t at = offset();
    uint8_t record = read_byte("a value");
    // Library records may stand directly before the value's class record. `at` moves along with
    // them, so errors point at the class record.
    while (record == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
      read_library(at);
      at = offset();
      record = read_byte("a value");
    }
    ClassMetadata metadata;
    int32_t id = 0;
    switch (static_cast<RecordType>(record)) {
      case RecordType::ClassWithId:
        id = read_int32("an object id");
        metadata = find_metadata(at);
        break;
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
        id = read_int32("an object id");
        metadata = read_class_metadata(record, at);
        register_metadata(id, metadata, at);
        break;
      default:
        fail(at, format("expected a {0} value, found {1}", type.name, describe_record(record)));
    }
    // The id serves to reuse the metadata and is not entered in m_ids, so a reference cannot reach
    // a value stored in place.
    if (id == 0) fail(at, "object id 0");
    if (metadata.type != &type) fail(at, format("expected a {0} value, found a {1}", type.name, metadata.type->name));
    push(FrameKind::Members, type, slot, metadata.count, node, at);
  }

  // Accepts arrays of registered game classes, whose elements are references, and arrays of
  // key/value pairs, whose elements follow in place. Storage is created whole here and its
  // elements are filled through the frame.
  void begin_binary_array(size_t at) {
    const int32_t id = read_object_id(at);
    const size_t kind_at = offset();
    const uint8_t kind = read_byte("an array record");
    if (kind != 0) fail(kind_at, format("array kind {0}, expected a single-dimensional array", kind));
    const size_t rank_at = offset();
    const int32_t rank = read_int32("an array record");
    if (rank != 1) fail(rank_at, format("array rank {0}, expected 1", rank));
    const int32_t length = read_length("an array length");
    const size_t element_at = offset();
    const uint8_t element = read_byte("an array element type");
    const TypeInfo* type = nullptr;
    FrameKind frame = FrameKind::Records;
    if (element == static_cast<uint8_t>(BinaryType::Class)) {
      const std::string_view name = read_raw_text("an element class name");
      check_game_library(read_int32("a library id"), element_at);
      const TypeInfo* record = m_registry.find_game_class(name);
      if (record) type = m_registry.record_array_of(*record);
      if (!type) fail(element_at, format("unexpected array of {0}", printable(name)));
    } else if (element == static_cast<uint8_t>(BinaryType::SystemClass)) {
      const std::string_view name = read_raw_text("an element class name");
      const TypeInfo* pair = m_registry.find_system_class(name);
      if (pair && pair->kind == TypeKind::Pair) type = m_registry.pair_array_of(*pair);
      if (!type) fail(element_at, format("unexpected array of {0}", printable(name)));
      frame = FrameKind::Pairs;
    } else {
      fail(element_at, format("unexpected array element type code {0}", element));
    }
    // Must come before create_array, since the length is only a claim until it has been checked
    // against the stream.
    charge_elements(length, at);
    std::shared_ptr<void> storage = type->create_array(static_cast<size_t>(length), *m_arena);
    char* data = static_cast<char*>(type->array_data(storage.get()));
    const int32_t node = add_node(id, *type, std::move(storage), at, 0, static_cast<size_t>(length));
    push(frame, *type, data, length, node, at);
  }

  // Copies the elements in one block, so no frame is opened. The element budget is not needed
  // either, as the data itself must be present in the stream.
  void read_primitive_array(size_t at) {
    const int32_t id = read_object_id(at);
    const int32_t length = read_length("an array length");
    const size_t element_at = offset();
    const uint8_t element = read_byte("an array element type");
    const TypeInfo* type = m_registry.primitive_array(static_cast<PrimitiveType>(element));
    if (!type) fail(element_at, format("unexpected array of primitive type {0}", element));
    // Computed in 64 bits because the product can exceed 32: 1,073,741,824 elements of 4 bytes
    // make 4,294,967,296.
    const uint64_t bytes = static_cast<uint64_t>(length) * type->element_size;
    if (bytes > remaining())
      fail(at, format("an array of {0} bytes, but only {1} bytes remain", bytes, remaining()));
    std::shared_ptr<void> storage = type->create_array(static_cast<size_t>(length), *m_arena);
    // Skipped for an empty array, because memcpy must not be given a null pointer even for a size
    // of zero.
    if (bytes) std::memcpy(type->array_data(storage.get()), m_pos, bytes);
    m_pos += bytes;
    add_node(id, *type, std::move(storage), at, 0, static_cast<size_t>(length));
  }

  void begin_string_array(size_t at) {
    const int32_t id = read_object_id(at);
    const int32_t length = read_length("an array length");
    const TypeInfo* type = m_registry.string_array();
    if (!type) fail(at, "unexpected array of strings");
    charge_elements(length, at);
    std::shared_ptr<void> storage = type->create_array(static_cast<size_t>(length), *m_arena);
    char* data = static_cast<char*>(type->array_data(storage.get()));
    const int32_t node = add_node(id, *type, std::move(storage), at, 0, static_cast<size_t>(length));
    push(FrameKind::Strings, *type, data, length, node, at);
  }

  // Every element costs at least a byte, except in null runs; the total over all arrays is kept
  // within the size of the stream, so no run of nulls can make us allocate out of proportion.
  void charge_elements(int32_t length, size_t at) {
    // A negative length would become a huge count here and fail the check below. With a budget of
    // 1,000, an array of 600 elements leaves 400, so a following one of 500 is refused.
    const auto count = static_cast<uint64_t>(length);
    if (count > remaining() || count > m_element_budget)
      fail(at, format("an array of {0} elements is more than the stream can hold", length));
    m_element_budget -= count;
  }

  // --- values ----------------------------------------------------------------------------

  void step() {
    Frame& frame = m_frames[m_depth - 1];
    switch (frame.kind) {
      case FrameKind::Members: {
        // The loop keeps its place in locals; only a nested value (which pushes a frame)
        // writes it back first.
        const MemberInfo* members = frame.type->members.data();
        char* const base = frame.base;
        const int32_t node = frame.node;
        const int32_t count = frame.count;
        // A nested value can be the last member; the next step then finds index equal to count,
        // skips the loop and closes the frame.
        for (int32_t index = frame.index; index < count;) {
          const MemberInfo& member = members[index++];
          char* slot = base + member.offset;
          if (member.slot == SlotKind::Value) {
            frame.index = index;
            begin_value(*member.type, slot, node);
            return;
          }
          read_member(member, slot, node);
        }
        break;
      }
      case FrameKind::Records:
        while (frame.index < frame.count) read_record_element(frame);
        break;
      case FrameKind::Strings:
        while (frame.index < frame.count) read_string_element(frame);
        break;
      case FrameKind::Pairs:
        // Handles one pair per step, since each pair opens a frame that has to be finished before
        // the next pair begins.
        if (frame.index < frame.count) {
          char* slot = frame.base + static_cast<size_t>(frame.index++) * frame.type->element_size;
          begin_value(*frame.type->element, slot, frame.node);
          return;
        }
        break;
    }
    // Reached only when the frame is used up; the paths that open a nested value return earlier
    // and keep it.
    --m_depth;
  }

  void read_member(const MemberInfo& member, char* slot, int32_t node) {
    switch (member.slot) {
      case SlotKind::Boolean: {
        const size_t at = offset();
        const uint8_t value = read_byte("a boolean");
        // Other values are refused rather than folded into true, so a damaged byte is noticed
        // here.
        if (value > 1) fail(at, format("boolean \"{0}\" is {1}, expected 0 or 1", member.name, value));
        *reinterpret_cast<bool*>(slot) = value != 0;
        break;
      }
      case SlotKind::Int32:
      case SlotKind::Single:
        // The bytes are copied as they stand, which also avoids reading a number from an unaligned
        // address in the stream.
        need(4, "a 4-byte value");
        std::memcpy(slot, m_pos, 4);
        m_pos += 4;
        break;
      case SlotKind::Int64:
        need(8, "an 8-byte value");
        std::memcpy(slot, m_pos, 8);
        m_pos += 8;
        break;
      case SlotKind::String: {
        const std::string_view text = read_string_value(member.name, true);
        // A null leaves the slot as it was created. The test is on the data pointer, not the size,
        // so an empty string is still assigned.
        if (text.data()) reinterpret_cast<NullableString*>(slot)->assign(text.data(), text.size());
        break;
      }
      case SlotKind::Key: {
        const std::string_view text = read_string_value(member.name, false);
        reinterpret_cast<std::string*>(slot)->assign(text.data(), text.size());
        break;
      }
      case SlotKind::Reference:
        read_reference(member, slot, node);
        break;
      case SlotKind::Value:
        break;  // handled by the caller, which pushes a frame
    }
  }

  // A string inline, by reference, or null (a view with no data).
  // Most strings are references to one read before: those take the short way, inline.
  std::string_view read_string_value(std::string_view member, bool nullable) {
    // Five bytes are the record byte and a 4-byte id. Nothing is consumed until the id proves to
    // be a string, so the slow way can start again at the same byte and report the error.
    if (remaining() >= 5 && *m_pos == static_cast<uint8_t>(RecordType::MemberReference)) {
      int32_t id;
      std::memcpy(&id, m_pos + 1, 4);
      const int32_t code = lookup(id);
      if (code < 0) {
        m_pos += 5;
        const std::string_view text = m_strings[static_cast<size_t>(-code - 1)];
        // An empty view may carry a null data pointer, which callers take for a null string; the
        // literal gives it a non-null one.
        return text.data() ? text : std::string_view("", 0);
      }
    }
    return read_string_record(member, nullable);
  }

  // The general way: inline strings, nulls and all errors. Strings have no fixups, so a reference
  // to one must come after its definition.
  [[gnu::noinline]] std::string_view read_string_record(std::string_view member, bool nullable) {
    const size_t at = offset();
    const uint8_t record = read_byte("a string");
    switch (static_cast<RecordType>(record)) {
      case RecordType::BinaryObjectString: {
        const int32_t id = read_object_id(at);
        const std::string_view text = read_text("a string");
        register_string(id, text, at);
        return text.data() ? text : std::string_view("", 0);
      }
      case RecordType::MemberReference: {
        const int32_t id = read_int32("a reference");
        const int32_t code = lookup(id);
        if (code >= 0)
          fail(at, format(code == 0 ? "\"{0}\" refers to string {1}, which is not defined before it"
                                    : "\"{0}\" refers to object {1}, which is not a string",
                          member, id));
        const std::string_view text = m_strings[static_cast<size_t>(-code - 1)];
        return text.data() ? text : std::string_view("", 0);
      }
      case RecordType::ObjectNull:
        // Dictionary keys are read with nullable false, so a Key slot is never handed a null view.
        if (!nullable) fail(at, format("\"{0}\" is null", member));
        return {};
      default:
        fail(at, format("expected a string for \"{0}\", found {1}", member, describe_record(record)));
    }
  }

  void read_reference(const MemberInfo& member, char* slot, int32_t node) {
    const size_t at = offset();
    if (remaining() >= 5 && *m_pos == static_cast<uint8_t>(RecordType::MemberReference)) {
      int32_t id;
      std::memcpy(&id, m_pos + 1, 4);
      m_pos += 5;
      link(*member.type, slot, id, node, at);
      return;
    }
    const uint8_t record = read_byte("a reference");
    // The slot keeps the null it was created with, and neither a fixup nor an edge is recorded.
    if (record == static_cast<uint8_t>(RecordType::ObjectNull)) return;
    if (record != static_cast<uint8_t>(RecordType::MemberReference))
      fail(at, format("expected a reference or null for \"{0}\", found {1}", member.name, describe_record(record)));
    link(*member.type, slot, read_int32("a reference"), node, at);
  }

  // Connects at once when the id is known, or defers to finish. A type mismatch on a forward
  // reference is therefore reported late, but with the offset of the reference kept in the fixup.
  void link(const TypeInfo& type, void* slot, int32_t id, int32_t from, size_t at) {
    const int32_t code = lookup(id);
    if (code == 0) {
      m_fixups.push_back(Fixup{slot, &type, id, from, static_cast<uint32_t>(at)});
      return;
    }
    connect(type, slot, id, code, from, at);
  }

  // Fills one slot and does the bookkeeping that the finish hooks and the depth check rely on. The
  // exact type is required, because the slot is written as a handle of that type.
  void connect(const TypeInfo& type, void* slot, int32_t id, int32_t code, int32_t from, size_t at) {
    if (code < 0) fail(at, format("object {0} is a string, expected a {1}", id, type.name));
    Node& target = m_nodes[static_cast<size_t>(code - 1)];
    if (target.type != &type)
      fail(at, format("object {0} is a {1}, expected a {2}", id, target.type->name, type.name));
    // The slot is tested, not the handle: after the first reference the node's handle is empty and
    // the object lives on through the slot.
    if (target.owner_slot == nullptr) {
      type.take(slot, std::move(target.object), target.length);
      target.owner_slot = slot;
    } else {
      type.copy(slot, target.owner_slot);
    }
    ++target.references;
    if (type.kind == TypeKind::PairArray) m_nodes[static_cast<size_t>(from)].entries = code - 1;
    // Arrays of numbers and strings, and comparers, refer to nothing: they never lengthen a
    // chain, so the depth walk leaves them out.
    if (type.kind != TypeKind::PrimitiveArray && type.kind != TypeKind::StringArray && type.kind != TypeKind::Comparer)
      m_edges.emplace_back(from, code - 1);
  }

  // Returns how many elements the record covers, or 0 if it is not a null record. Since a stored
  // run below 1 is refused, 0 keeps that one meaning. With 10 elements and index 7, a run of 3
  // fits and 4 fails.
  int32_t null_run(uint8_t record, const Frame& frame, size_t at) {
    int32_t run = 0;
    if (record == static_cast<uint8_t>(RecordType::ObjectNull)) return 1;
    if (record == static_cast<uint8_t>(RecordType::ObjectNullMultiple256))
      run = read_byte("a null run");
    else if (record == static_cast<uint8_t>(RecordType::ObjectNullMultiple))
      run = read_int32("a null run");
    else
      return 0;
    if (run < 1 || run > frame.count - frame.index)
      fail(at, format("a run of {0} nulls where {1} elements remain", run, frame.count - frame.index));
    return run;
  }

  void read_record_element(Frame& frame) {
    const size_t at = offset();
    const uint8_t record = read_byte("an array element");
    if (const int32_t run = null_run(record, frame, at)) {
      frame.index += run;
      return;
    }
    if (record != static_cast<uint8_t>(RecordType::MemberReference))
      fail(at, format("expected a reference or null in a {0}, found {1}", frame.type->name, describe_record(record)));
    char* slot = frame.base + static_cast<size_t>(frame.index++) * frame.type->element_size;
    link(*frame.type->element, slot, read_int32("a reference"), frame.node, at);
  }

  // A run of nulls, or one string value (a single null among them).
  void read_string_element(Frame& frame) {
    // Only the two run records are handled here; a single ObjectNull goes through
    // read_string_value, which returns a view without data and leaves the element null.
    if (m_pos < m_end && (*m_pos == static_cast<uint8_t>(RecordType::ObjectNullMultiple256) ||
                          *m_pos == static_cast<uint8_t>(RecordType::ObjectNullMultiple))) {
      const size_t at = offset();
      const uint8_t record = *m_pos++;
      frame.index += null_run(record, frame, at);
      return;
    }
    auto* slot = reinterpret_cast<NullableString*>(frame.base) + frame.index++;
    const std::string_view text = read_string_value("string[]", true);
    if (text.data()) slot->assign(text.data(), text.size());
  }

  // --- the whole graph -------------------------------------------------------------------

  std::shared_ptr<void> finish(const TypeInfo& root_type) {
    // All references have to be in place before the hooks below run, as they read the filled slots
    // and the final reference counts.
    for (const Fixup& fixup : m_fixups) {
      const int32_t code = lookup(fixup.id);
      if (code == 0)
        fail(fixup.offset, format("reference to object {0}, which the stream never defines", fixup.id));
      connect(*fixup.type, fixup.slot, fixup.id, code, fixup.from, fixup.offset);
    }
    std::string problem;
    for (Node& node : m_nodes) {
      if (!node.type->finish) continue;
      const bool exclusive = entries_exclusive(node);
      // The state stays until the end: slots in it are where later copies of its objects
      // were taken from.
      if (!node.type->finish(node.raw, node.state.get(), node.member_count, exclusive, problem))
        fail(node.offset, format("the {0} here is inconsistent: {1}", node.type->name, problem));
    }
    const int32_t root = lookup(m_root_id);
    // Covers both an undefined id, code 0, and a string, whose code is negative.
    if (root <= 0) fail(1, format("the root object {0} is not in the stream", m_root_id));
    const Node& root_node = m_nodes[static_cast<size_t>(root - 1)];
    if (root_node.type != &root_type)
      fail(root_node.offset, format("the root is a {0}, expected a {1}", root_node.type->name, root_type.name));
    // Also fills m_reached, which release_unreached needs.
    check_depth(root - 1);
    // The result takes its own handle before the nodes are cleared. If something refers to the
    // root, the node's handle has moved and the object is shared from that slot instead.
    std::shared_ptr<void> result =
        root_node.owner_slot ? root_node.type->share(root_node.owner_slot) : root_node.object;
    release_unreached();
    return result;
  }

  // Whether a dictionary is the only one that refers to its entries' array.
  bool entries_exclusive(const Node& node) const {
    // entries stays -1 if no pair array was connected. With a count of 1 the hook may empty the
    // array; with 2 or more another holder would see its pairs vanish.
    return node.entries >= 0 && m_nodes[static_cast<size_t>(node.entries)].references == 1;
  }

  void check_depth(int32_t root) {
    // Uses up m_edges, so it can run only once. The result is the index of a node at which the
    // limit was passed, or -1.
    const int32_t deepest = check_reference_depth(m_nodes.size(), m_edges, root, m_limits.max_depth, m_reached);
    if (deepest >= 0)
      fail(m_nodes[static_cast<size_t>(deepest)].offset,
           format("references nest deeper than {0} objects", m_limits.max_depth));
  }

  // Objects the root does not reach are dropped here; their references are cut first, so that
  // neither a cycle among them nor a long chain survives or recurses. Each is held by its node
  // again before any is cut, so that none is destroyed while another still points at it.
  void release_unreached() {
    // Arrays of numbers or strings and comparers get no edge, so their flag is 0 even when the
    // graph uses them, unless one is the root. A type's clear hook must not empty such data.
    for (size_t i = 0; i < m_nodes.size(); ++i)
      if (m_reached[i] == 0) hold(m_nodes[i]);
    for (size_t i = 0; i < m_nodes.size(); ++i)
      if (m_reached[i] == 0) clear_node(m_nodes[i]);
    m_nodes.clear();
  }
  // Does the same for all nodes when reading failed part way. After a successful run the table is
  // already empty, so the returned graph is not touched.
  void release_all() {
    for (Node& node : m_nodes) hold(node);
    for (Node& node : m_nodes) clear_node(node);
    m_nodes.clear();
  }
  // (A slot a dictionary moved its entries out of holds nothing any more; the dictionary
  // holds the object then.)
  static void hold(Node& node) {
    if (!node.object && node.owner_slot) node.object = node.type->share(node.owner_slot);
  }
  static void clear_node(Node& node) {
    // Slots in this state may be the owner slots of other nodes, so hold must have run over all
    // affected nodes before the first state is dropped.
    node.state.reset();
    if (node.object && node.type->clear) node.type->clear(*node.type, node.object.get(), node.length);
  }

  // Only max_depth is used, by check_depth.
  DecodeLimits m_limits;
  // The decoded objects live in memory of their own (about four times the stream's size).
  Arena* m_arena;
  uint64_t m_element_budget;
  int32_t m_root_id = 0;

  ObjectIds m_ids;
  std::vector<Node> m_nodes;
  std::vector<std::string_view> m_strings;
  std::vector<Fixup> m_fixups;
  // Pairs of node indices, from the holder to its target.
  std::vector<std::pair<int32_t, int32_t>> m_edges;
  std::vector<uint8_t> m_reached;
  // A fixed array, so the Frame reference that step holds stays valid while a nested frame is
  // pushed.
  Frame m_frames[kMaxFrames];
  int m_depth = 0;
};

}  // namespace

// Malformed input comes back as an error result, while an unsealed registry is a mistake of the
// caller and throws. `error` may be null and is written only on a decoding failure.
base::Result<std::shared_ptr<void>> decode(const ClassRegistry& registry, std::span<const uint8_t> bytes,
                                           const TypeInfo& root_type, DecodeError* error,
                                           const DecodeLimits& limits) {
  if (!registry.sealed()) throw std::logic_error("decode with an unsealed registry");
  try {
    // Lives inside the try block, so its destructor has released the partial graph before the
    // handler runs.
    StreamReader reader(registry, bytes, limits);
    return reader.run(root_type);
  } catch (const DecodeFailure& failure) {
    if (error) *error = DecodeError{failure.offset, failure.message};
    return base::fail(format("at byte {0}: {1}", failure.offset, failure.message));
  }
}

}  // namespace base::nrbf
