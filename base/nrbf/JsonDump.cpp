/*
 * Prints an object graph as one line of JSON by recursing between `value`, which prints what a
 * slot holds, and `object`, which prints what a reference leads to. Both append to one output
 * string and draw numbers from one counter, so an object met again becomes a short `$ref_to`, and
 * cycles end there. Limits on text size and nesting stop the recursion with a DumpStop exception,
 * which `dump_json` turns into a failed result.
 */
#include "base/nrbf/JsonDump.h"

#include "base/Json.h"
#include "base/nrbf/IdMaps.h"

namespace base::nrbf {
namespace {

// Thrown from any depth of the recursion and caught in dump_json; the partial text is lost with
// the dumper.
struct DumpStop {
  std::string message;
};

// Good for one run: the text is moved out at the end, while the numbers already given stay in the
// map.
class JsonDumper {
 public:
  explicit JsonDumper(const DumpLimits& limits) : m_limits(limits) {}

  std::string run(const TypeInfo& type, const void* root) {
    // The root has no slot, so its type must not be an array kind, whose length is read from the
    // slot. The root must also be non-null, as only references found inside the graph are tested
    // for null.
    object(type, root, nullptr);
    m_out.push_back('\n');
    return std::move(m_out);
  }

 private:
  // Runs after text has been appended, so the string can pass the limit by whatever was added
  // since the last check. A text of exactly max_bytes is accepted.
  void check_size() {
    if (m_out.size() > m_limits.max_bytes) throw DumpStop{"the dump is longer than its limit"};
  }

  void value(const MemberInfo& member, const void* slot) {
    switch (member.slot) {
      case SlotKind::Boolean: m_out += *static_cast<const bool*>(slot) ? "true" : "false"; break;
      case SlotKind::Int32: append_json_int(m_out, *static_cast<const int32_t*>(slot)); break;
      case SlotKind::Int64: append_json_int(m_out, *static_cast<const int64_t*>(slot)); break;
      case SlotKind::Single: append_json_float(m_out, *static_cast<const float*>(slot)); break;
      case SlotKind::String: {
        const auto& text = *static_cast<const NullableString*>(slot);
        if (text.is_null())
          m_out += "null";
        else
          append_json_string(m_out, text.view());
        break;
      }
      case SlotKind::Key: append_json_string(m_out, *static_cast<const std::string*>(slot)); break;
      case SlotKind::Reference: {
        const void* target = member.type->identity(slot);
        if (target == nullptr)
          m_out += "null";
        else
          object(*member.type, target, slot);
        break;
      }
      case SlotKind::Value: {
        m_out += "{\"$class\":\"ValueTuple\",\"$ref\":";
        // The tuple takes a number but is not entered in m_numbers, as it lies inside its owner
        // and no reference leads to it. If a record is 1 and its first member is a tuple, the
        // tuple is 2 and the next new object is 3.
        append_json_int(m_out, m_next++);
        m_out += ",\"items\":[";
        const auto* base = static_cast<const char*>(slot);
        bool first = true;
        for (const MemberInfo& item : member.type->members) {
          if (!first) m_out.push_back(',');
          first = false;
          value(item, base + item.offset);
        }
        m_out += "]}";
        break;
      }
    }
    check_size();
  }

  // Records, dictionaries and lists get a number the first time; arrays are printed in full.
  // `slot` holds `target` (arrays know their count from it).
  void object(const TypeInfo& type, const void* target, const void* slot) {
    // Array kinds return from this switch before the number lookup, so an array held by two
    // objects is printed twice and adds nothing to the depth.
    switch (type.kind) {
      case TypeKind::PrimitiveArray: {
        const size_t length = type.slot_length(slot);
        const void* data = type.array_data(const_cast<void*>(target));
        m_out.push_back('[');
        for (size_t i = 0; i < length; ++i) {
          if (i) m_out.push_back(',');
          if (type.primitive == PrimitiveType::Single)
            append_json_float(m_out, static_cast<const float*>(data)[i]);
          else if (type.primitive == PrimitiveType::Int32)
            append_json_int(m_out, static_cast<const int32_t*>(data)[i]);
          else
            append_json_int(m_out, static_cast<const int64_t*>(data)[i]);
        }
        m_out.push_back(']');
        check_size();
        return;
      }
      case TypeKind::StringArray: {
        const size_t length = type.slot_length(slot);
        const auto* items = static_cast<const NullableString*>(type.array_data(const_cast<void*>(target)));
        m_out.push_back('[');
        for (size_t i = 0; i < length; ++i) {
          if (i) m_out.push_back(',');
          if (items[i].is_null())
            m_out += "null";
          else
            append_json_string(m_out, items[i].view());
        }
        m_out.push_back(']');
        check_size();
        return;
      }
      case TypeKind::RecordArray: {
        const size_t length = type.slot_length(slot);
        elements(type, target, length);
        return;
      }
      default:
        break;
    }
    // Numbers start at 1, so the 0 that find gives for an unknown object reads as false here.
    if (const int32_t known = m_numbers.find(target)) {
      m_out += "{\"$ref_to\":";
      append_json_int(m_out, known);
      m_out.push_back('}');
      return;
    }
    // With max_depth 2, an object inside an object is printed and a third level stops the dump. A
    // throw leaves m_depth raised, which does no harm because the dumper is then dropped.
    if (++m_depth > m_limits.max_depth) throw DumpStop{"the graph is nested too deeply to print"};
    const int32_t number = m_next++;
    // Must come before the members are printed: a record numbered 1 that points at itself then
    // gives {"$ref_to":1} instead of recursing until the depth limit.
    m_numbers.insert(target, number);
    switch (type.kind) {
      case TypeKind::Record: {
        m_out += "{\"$class\":";
        append_json_string(m_out, type.name);
        m_out += ",\"$ref\":";
        append_json_int(m_out, number);
        const auto* base = static_cast<const char*>(target);
        for (const MemberInfo& member : type.members) {
          m_out.push_back(',');
          append_json_string(m_out, member.name);
          m_out.push_back(':');
          value(member, base + member.offset);
        }
        m_out.push_back('}');
        break;
      }
      case TypeKind::Dictionary: {
        m_out += "{\"$class\":\"Dictionary\",\"$ref\":";
        append_json_int(m_out, number);
        m_out += ",\"version\":";
        append_json_int(m_out, type.version(target));
        m_out += ",\"hashSize\":";
        append_json_int(m_out, type.hash_size(target));
        m_out += ",\"entries\":[";
        // The callback captures nothing, so the dumper, the pair type and the comma state reach it
        // through this struct.
        struct Context {
          JsonDumper* dumper;
          const TypeInfo* pair;
          bool first;
        } context{this, type.element, true};
        type.visit_entries(target, &context, [](void* raw, const void* key, const void* item) {
          auto& c = *static_cast<Context*>(raw);
          if (!c.first) c.dumper->m_out.push_back(',');
          c.first = false;
          // Each entry is a two-item array, key then value, because a JSON object would allow only
          // strings as keys.
          c.dumper->m_out.push_back('[');
          c.dumper->value(c.pair->members[0], key);
          c.dumper->m_out.push_back(',');
          c.dumper->value(c.pair->members[1], item);
          c.dumper->m_out.push_back(']');
        });
        m_out += "]}";
        break;
      }
      case TypeKind::List: {
        const TypeInfo& items = *type.element;
        const void* items_slot = type.list_items(target);
        const void* storage = items.identity(items_slot);
        m_out += "{\"$class\":\"List\",\"$ref\":";
        append_json_int(m_out, number);
        m_out += ",\"version\":";
        append_json_int(m_out, type.version(target));
        m_out += ",\"capacity\":";
        // Capacity is the length of the storage array, while the items printed stop at the list's
        // count. A list of 2 items in storage for 4 shows capacity 4 and two items; the spare
        // places are left out.
        append_json_int(m_out, static_cast<int64_t>(items.slot_length(items_slot)));
        m_out += ",\"items\":";
        if (storage)
          elements(items, storage, static_cast<size_t>(type.count(target)));
        else
          m_out += "[]";
        m_out.push_back('}');
        break;
      }
      default:
        throw DumpStop{"unexpected object type " + type.name};
    }
    // Reached only by kinds that raised the depth above, so the two stay balanced; siblings do not
    // add up.
    --m_depth;
    check_size();
  }

  // Serves both record arrays, with their full length, and lists, with their count. The caller
  // supplies the count because the storage pointer alone does not tell it.
  void elements(const TypeInfo& array, const void* storage, size_t count) {
    const auto* data = static_cast<const char*>(array.array_data(const_cast<void*>(storage)));
    m_out.push_back('[');
    for (size_t i = 0; i < count; ++i) {
      if (i) m_out.push_back(',');
      const char* slot = data + i * array.element_size;
      const void* element = array.element->identity(slot);
      if (element == nullptr)
        m_out += "null";
      else
        object(*array.element, element, slot);
    }
    m_out.push_back(']');
    check_size();
  }

  DumpLimits m_limits;
  std::string m_out;
  PointerIds m_numbers;
  int32_t m_next = 1;
  int32_t m_depth = 0;
};

}  // namespace

base::Result<std::string> dump_json(const ClassRegistry& registry, const TypeInfo& root_type, const void* root,
                                    const DumpLimits& limits) {
  // Misuse by the caller leaves as a logic_error, since the catch below takes only DumpStop; an
  // exceeded limit comes back as a failed result. The registry is needed for this check alone, as
  // the walk follows the TypeInfo pointers from root_type.
  if (!registry.sealed()) throw std::logic_error("dump with an unsealed registry");
  try {
    return JsonDumper(limits).run(root_type, root);
  } catch (const DumpStop& stop) {
    return base::fail(stop.message);
  }
}

}  // namespace base::nrbf
