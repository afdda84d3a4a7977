#include "base/nrbf/Graph.h"

#include <utility>
#include <vector>

#include "base/nrbf/IdMaps.h"

namespace base::nrbf {

void release_graph(const ClassRegistry& registry, const TypeInfo& root_type, std::shared_ptr<void> root) {
  if (!root) return;
  std::vector<std::pair<const TypeInfo*, std::shared_ptr<void>>> found;
  PointerIds seen;
  auto visit = [&](const TypeInfo& type, std::shared_ptr<void> object) {
    if (!object || seen.find(object.get())) return;
    seen.insert(object.get(), 1);
    found.emplace_back(&type, std::move(object));
  };
  visit(root_type, std::move(root));
  // Collect everything first (holding a count on each), then cut, then let go: nothing is
  // destroyed while another object still points at it.
  for (size_t i = 0; i < found.size(); ++i) {
    const TypeInfo& type = *found[i].first;
    void* object = found[i].second.get();
    switch (type.kind) {
      case TypeKind::Record:
        for (const MemberInfo& member : type.members)
          if (member.slot == SlotKind::Reference)
            visit(*member.type, member.type->share(static_cast<char*>(object) + member.offset));
        break;
      case TypeKind::RecordArray: {
        auto* data = static_cast<char*>(type.array_data(object));
        const size_t length = type.array_length(object);
        for (size_t k = 0; k < length; ++k)
          visit(*type.element, type.element->share(data + k * type.element_size));
        break;
      }
      case TypeKind::Dictionary: {
        const MemberInfo& value = type.element->members[1];
        if (value.slot != SlotKind::Reference) break;
        struct Context {
          decltype(visit)* visit;
          const MemberInfo* value;
        } context{&visit, &value};
        type.visit_entries(object, &context, [](void* raw, const void*, const void* item) {
          auto& c = *static_cast<Context*>(raw);
          (*c.visit)(*c.value->type, c.value->type->share(item));
        });
        break;
      }
      case TypeKind::List:
        visit(*type.element, type.element->share(type.list_items(object)));
        break;
      default:
        break;
    }
  }
  for (auto& [type, object] : found)
    if (type->clear) type->clear(*type, object.get());
  (void)registry;
}

}  // namespace base::nrbf
