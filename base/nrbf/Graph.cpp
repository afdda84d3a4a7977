/*
 * Walks the objects a root reaches with a work list instead of recursion, then empties them one
 * after another. `found` holds a count on each object, so the second pass can cut links in any
 * order, cycles included. Objects nobody else holds are freed when `found` goes out of scope, by
 * which time their links are gone.
 */
#include "base/nrbf/Graph.h"

#include <utility>
#include <vector>

#include "base/nrbf/IdMaps.h"

namespace base::nrbf {

void release_graph(const ClassRegistry& registry, const TypeInfo& root_type, std::shared_ptr<void> root) {
  if (!root) return;
  struct Found {
    const TypeInfo* type;
    std::shared_ptr<void> object;
    size_t length;  // arrays
  };
  std::vector<Found> found;
  PointerIds seen;
  auto visit = [&](const TypeInfo& type, const void* slot) {
    const void* object = type.identity(slot);
    if (!object || seen.find(object)) return;
    seen.insert(object, 1);
    // The length comes from the slot that refers to the array, so it is read now: that slot may
    // already be empty when the array itself is cleared.
    found.push_back(Found{&type, type.share(slot), type.slot_length ? type.slot_length(slot) : 0});
  };
  seen.insert(root.get(), 1);
  found.push_back(Found{&root_type, std::move(root), 0});
  // Collect everything first (holding a count on each), then cut, then let go: nothing is
  // destroyed while another object still points at it.
  for (size_t i = 0; i < found.size(); ++i) {
    // Keep no reference to found[i] itself, since visit may grow the vector and move its entries.
    const TypeInfo& type = *found[i].type;
    void* object = found[i].object.get();
    const size_t length = found[i].length;
    switch (type.kind) {
      case TypeKind::Record:
        for (const MemberInfo& member : type.members)
          if (member.slot == SlotKind::Reference)
            visit(*member.type, static_cast<char*>(object) + member.offset);
        break;
      case TypeKind::RecordArray: {
        auto* data = static_cast<char*>(type.array_data(object));
        for (size_t k = 0; k < length; ++k) visit(*type.element, data + k * type.element_size);
        break;
      }
      case TypeKind::Dictionary: {
        const MemberInfo& value = type.element->members[1];
        if (value.slot != SlotKind::Reference) break;
        struct Context {
          decltype(visit)* found;
          const MemberInfo* value;
        } context{&visit, &value};
        type.visit_entries(object, &context, [](void* raw, const void*, const void* item) {
          auto& c = *static_cast<Context*>(raw);
          (*c.found)(*c.value->type, item);
        });
        break;
      }
      case TypeKind::List:
        // The storage is an object of its own; if it is a RecordArray, its elements are visited on
        // its turn.
        visit(*type.element, type.list_items(object));
        break;
      default:
        break;
    }
  }
  for (Found& entry : found)
    if (entry.type->clear) entry.type->clear(*entry.type, entry.object.get(), entry.length);
  (void)registry;
}

}  // namespace base::nrbf
