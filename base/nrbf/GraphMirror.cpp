#include "base/nrbf/GraphMirror.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "base/nrbf/Graph.h"
#include "base/nrbf/Reader.h"
#include "base/nrbf/Writer.h"

namespace base::nrbf {

namespace {

struct Slot {
  const TypeInfo* type;
  const void* slot;
};

// The slots of one object that hold reference-type objects, in an order that depends only on
// the object's content, so that an object and its copy give their slots side by side.
void child_slots(const TypeInfo& type, const void* object, size_t length, std::vector<Slot>& out) {
  out.clear();
  switch (type.kind) {
    case TypeKind::Record:
      for (const MemberInfo& member : type.members)
        if (member.slot == SlotKind::Reference)
          out.push_back(Slot{member.type, static_cast<const char*>(object) + member.offset});
      break;
    case TypeKind::RecordArray: {
      const auto* data = static_cast<const char*>(type.array_data(const_cast<void*>(object)));
      for (size_t k = 0; k < length; ++k) out.push_back(Slot{type.element, data + k * type.element_size});
      break;
    }
    case TypeKind::Dictionary: {
      const MemberInfo& value = type.element->members[1];
      if (value.slot != SlotKind::Reference) break;
      struct Context {
        std::vector<Slot>* out;
        const TypeInfo* type;
      } context{&out, value.type};
      type.visit_entries(object, &context, [](void* raw, const void*, const void* item) {
        auto& c = *static_cast<Context*>(raw);
        c.out->push_back(Slot{c.type, item});
      });
      break;
    }
    case TypeKind::List:
      out.push_back(Slot{type.element, type.list_items(object)});
      break;
    default:
      break;
  }
}

size_t length_of(const TypeInfo& type, const void* slot) { return type.slot_length ? type.slot_length(slot) : 0; }

}  // namespace

void GraphMirror::update(const TypeInfo& type, const std::shared_ptr<void>& part) {
  if (!part) throw std::logic_error("GraphMirror.update of no part");
  const uint64_t stamp = ++m_stamp;
  Part* old = nullptr;
  if (auto found = m_parts.find(part.get()); found != m_parts.end()) {
    old = &found->second;
    for (const void* id : old->reached) m_objects.at(id).old_mark = stamp;
  }
  // Another part reaches it: its copy is that part's, and it is not copied again.
  auto shared = [&](const Object& o) { return o.parts - (o.old_mark == stamp ? 1 : 0) > 0; };

  // Everything the part reaches now.
  std::vector<const void*> reached;
  struct Found {
    const TypeInfo* type;
    const void* object;
    size_t length;
  };
  std::vector<Found> walk;
  std::vector<Slot> slots;
  auto meet = [&](const TypeInfo& t, const std::shared_ptr<void>& object, size_t length) {
    Object& o = m_objects[object.get()];
    if (o.new_mark == stamp) return;
    if (!o.original) o.original = object;
    o.new_mark = stamp;
    reached.push_back(object.get());
    walk.push_back(Found{&t, object.get(), length});
  };
  meet(type, part, 0);
  for (size_t i = 0; i < walk.size(); ++i) {
    const Found f = walk[i];
    child_slots(*f.type, f.object, f.length, slots);
    for (const Slot& s : slots)
      if (s.type->identity(s.slot)) meet(*s.type, s.type->share(s.slot), length_of(*s.type, s.slot));
  }

  // A fresh copy of the part, then its slots that hold shared objects pointed at their copies.
  const std::vector<uint8_t> bytes = encode(m_registry, type, part.get());
  Result<std::shared_ptr<void>> decoded = decode(m_registry, bytes, type);
  if (!decoded) throw std::logic_error("a written part does not read back: " + decoded.error());
  std::shared_ptr<void> copy = std::move(decoded.value());
  m_objects.at(part.get()).copy = copy;

  struct Pair {
    const TypeInfo* type;
    const void* original;
    void* copy;
    size_t length;
  };
  std::vector<Pair> pairs{Pair{&type, part.get(), copy.get(), 0}};
  std::vector<Slot> copy_slots;
  const uint64_t copied = ++m_stamp;  // marks the exclusive objects already paired
  m_objects.at(part.get()).new_mark = copied;
  for (size_t i = 0; i < pairs.size(); ++i) {
    const Pair p = pairs[i];
    child_slots(*p.type, p.original, p.length, slots);
    child_slots(*p.type, p.copy, p.length, copy_slots);
    if (slots.size() != copy_slots.size()) throw std::logic_error("a part's copy differs from the part");
    for (size_t k = 0; k < slots.size(); ++k) {
      const TypeInfo& t = *slots[k].type;
      const void* id = t.identity(slots[k].slot);
      if (!id) continue;
      Object& o = m_objects.at(id);
      auto* copy_slot = const_cast<void*>(copy_slots[k].slot);
      const size_t length = length_of(t, slots[k].slot);
      if (shared(o)) {
        std::shared_ptr<void> theirs = o.copy;
        t.take(copy_slot, std::move(theirs), length);
        continue;
      }
      if (o.new_mark == copied) continue;  // met before: the copy shares it the same way
      o.new_mark = copied;
      o.copy = t.share(copy_slot);
      pairs.push_back(Pair{&t, id, o.copy.get(), length});
    }
  }

  for (const void* id : reached) ++m_objects.at(id).parts;
  if (old) {
    std::vector<const void*> before = std::move(old->reached);
    retire(*old);
    let_go(before);
  }
  m_parts[part.get()] = Part{&type, std::move(copy), std::move(reached)};
}

void GraphMirror::retire(Part& part) {
  std::erase_if(m_retired, [](const auto& r) { return r.second.expired(); });
  m_retired.emplace_back(part.type, part.copy);
  part.copy.reset();
}

void GraphMirror::let_go(const std::vector<const void*>& reached) {
  for (const void* id : reached) {
    auto found = m_objects.find(id);
    if (found != m_objects.end() && --found->second.parts <= 0) m_objects.erase(found);
  }
}

void GraphMirror::forget(const void* part) {
  auto found = m_parts.find(part);
  if (found == m_parts.end()) return;
  std::vector<const void*> reached = std::move(found->second.reached);
  retire(found->second);
  m_parts.erase(found);
  let_go(reached);
}

std::shared_ptr<void> GraphMirror::copy_of(const void* part) const {
  auto found = m_parts.find(part);
  return found == m_parts.end() ? nullptr : found->second.copy;
}

std::vector<const void*> GraphMirror::part_ids() const {
  std::vector<const void*> ids;
  ids.reserve(m_parts.size());
  for (const auto& [id, part] : m_parts) ids.push_back(id);
  return ids;
}

void GraphMirror::clear() {
  m_retired.clear();
  m_parts.clear();
  m_objects.clear();
}

}  // namespace base::nrbf

namespace base::nrbf {

void GraphMirror::release() {
  std::unordered_map<const void*, Part> parts;
  parts.swap(m_parts);
  m_objects.clear();
  for (auto& [id, part] : parts) release_graph(m_registry, *part.type, std::move(part.copy));
  std::vector<std::pair<const TypeInfo*, std::weak_ptr<void>>> retired;
  retired.swap(m_retired);
  for (auto& [type, copy] : retired)
    if (std::shared_ptr<void> held = copy.lock()) release_graph(m_registry, *type, std::move(held));
}

}  // namespace base::nrbf
