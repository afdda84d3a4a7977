#include "base/nrbf/GraphMirror.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "base/nrbf/Graph.h"
#include "base/nrbf/IdMaps.h"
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
  Part* old = nullptr;
  // What the part reached before, by object: its place in old->reached, plus one. The part
  // being played reaches the same objects tap after tap, so the big map of every object is
  // asked only about the few it did not reach before.
  PointerIds before;
  if (auto found = m_parts.find(part.get()); found != m_parts.end()) {
    old = &found->second;
    for (size_t i = 0; i < old->reached.size(); ++i) before.insert(old->reached[i].id, static_cast<int32_t>(i + 1));
  }

  // Everything the part reaches now, with its place in `reached` (plus one) in `met`.
  std::vector<Reached> reached;
  std::vector<uint8_t> reached_before;  // by place in `reached`: the part reached it before too
  PointerIds met;
  struct Found {
    const TypeInfo* type;
    const void* object;
    size_t length;
  };
  std::vector<Found> walk;
  std::vector<Slot> slots;
  auto meet = [&](const TypeInfo& t, const void* id, const void* slot, size_t length) {
    if (met.find(id)) return;
    Object* object = nullptr;
    const int32_t at = before.find(id);
    if (at) {
      object = old->reached[static_cast<size_t>(at - 1)].object;
    } else {
      object = &m_objects[id];
      if (!object->original) object->original = slot ? t.share(slot) : part;
    }
    met.insert(id, static_cast<int32_t>(reached.size() + 1));
    reached.push_back(Reached{id, object});
    reached_before.push_back(at ? 1 : 0);
    walk.push_back(Found{&t, id, length});
  };
  meet(type, part.get(), nullptr, 0);
  for (size_t i = 0; i < walk.size(); ++i) {
    const Found f = walk[i];
    child_slots(*f.type, f.object, f.length, slots);
    for (const Slot& s : slots)
      if (const void* id = s.type->identity(s.slot)) meet(*s.type, id, s.slot, length_of(*s.type, s.slot));
  }
  // Another part reaches it: its copy is that part's, and it is not copied again.
  auto shared = [&](size_t at) { return reached[at].object->parts - reached_before[at] > 0; };

  // A fresh copy of the part, then its slots that hold shared objects pointed at their copies.
  const std::vector<uint8_t> bytes = encode(m_registry, type, part.get());
  Result<std::shared_ptr<void>> decoded = decode(m_registry, bytes, type);
  if (!decoded) throw std::logic_error("a written part does not read back: " + decoded.error());
  std::shared_ptr<void> copy = std::move(decoded.value());
  reached[0].object->copy = copy;

  struct Pair {
    const TypeInfo* type;
    const void* original;
    void* copy;
    size_t length;
  };
  std::vector<Pair> pairs{Pair{&type, part.get(), copy.get(), 0}};
  std::vector<Slot> copy_slots;
  std::vector<uint8_t> paired(reached.size(), 0);  // the exclusive objects already paired
  paired[0] = 1;
  for (size_t i = 0; i < pairs.size(); ++i) {
    const Pair p = pairs[i];
    child_slots(*p.type, p.original, p.length, slots);
    child_slots(*p.type, p.copy, p.length, copy_slots);
    if (slots.size() != copy_slots.size()) throw std::logic_error("a part's copy differs from the part");
    for (size_t k = 0; k < slots.size(); ++k) {
      const TypeInfo& t = *slots[k].type;
      const void* id = t.identity(slots[k].slot);
      if (!id) continue;
      const auto at = static_cast<size_t>(met.find(id) - 1);
      Object& o = *reached[at].object;
      auto* copy_slot = const_cast<void*>(copy_slots[k].slot);
      const size_t length = length_of(t, slots[k].slot);
      if (shared(at)) {
        std::shared_ptr<void> theirs = o.copy;
        t.take(copy_slot, std::move(theirs), length);
        continue;
      }
      if (paired[at]) continue;  // met before: the copy shares it the same way
      paired[at] = 1;
      o.copy = t.share(copy_slot);
      pairs.push_back(Pair{&t, id, o.copy.get(), length});
    }
  }

  // Counts change only for what the part reaches now and did not before, and the reverse.
  for (size_t i = 0; i < reached.size(); ++i)
    if (!reached_before[i]) ++reached[i].object->parts;
  if (old) {
    std::vector<Reached> gone;
    for (const Reached& r : old->reached)
      if (!met.find(r.id)) gone.push_back(r);
    retire(*old);
    let_go(gone);
    old->reached = std::move(reached);
    old->copy = std::move(copy);
    return;
  }
  m_parts[part.get()] = Part{&type, std::move(copy), std::move(reached)};
}

void GraphMirror::retire(Part& part) {
  std::erase_if(m_retired, [](const auto& r) { return r.second.expired(); });
  m_retired.emplace_back(part.type, part.copy);
  part.copy.reset();
}

void GraphMirror::let_go(const std::vector<Reached>& reached) {
  for (const Reached& r : reached)
    if (--r.object->parts <= 0) m_objects.erase(r.id);
}

void GraphMirror::forget(const void* part) {
  auto found = m_parts.find(part);
  if (found == m_parts.end()) return;
  std::vector<Reached> reached = std::move(found->second.reached);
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
