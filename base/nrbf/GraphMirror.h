// A copy of an object graph made of parts (a save's lives), kept up to date one part at a time.
// Writing a save off the main thread needs a copy that the game cannot change while it is
// written; copying every part for every write costs as much as writing it. The mirror copies
// only the part that changed and reuses the copies of the others. An object that another part
// also reaches (a table row several lives point at) is not copied again: the new copy points at
// the copy the other parts already use, so the mirrored graph keeps the original's sharing and
// writes to the same bytes.
//
// A part holding a cycle (only a crafted file has one) keeps the memory of each copy replaced
// until release().
//
// What the mirror cannot see is a change to a part it is not told about, or a change to an
// object several parts share; the caller updates every part that may have changed, and shared
// objects must not change (in the game they are the tables' rows).
//
//   base::nrbf::GraphMirror mirror(registry);
//   mirror.update(registry.record<玩家>(), life);       // copies this life
//   auto copy = std::static_pointer_cast<玩家>(mirror.copy_of(life.get()));
//   mirror.forget(deleted_life);
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/nrbf/ClassRegistry.h"
#include "base/nrbf/TypeInfo.h"

namespace base::nrbf {

class GraphMirror {
 public:
  explicit GraphMirror(const ClassRegistry& registry) : m_registry(registry) {}

  // Copies the part whose root record (of `type`) is `part`, replacing its earlier copy.
  void update(const TypeInfo& type, const std::shared_ptr<void>& part);
  // Drops the part's copy (objects only it reached are let go).
  void forget(const void* part);
  // The part's copy; null when the part was never updated (or was forgotten).
  std::shared_ptr<void> copy_of(const void* part) const;
  bool has(const void* part) const { return m_parts.count(part) != 0; }
  // The parts mirrored now.
  size_t parts() const { return m_parts.size(); }
  std::vector<const void*> part_ids() const;
  void clear();
  // clear(), cutting every reference inside the copies first, so that copies holding cycles
  // (only a crafted file has them) are freed too, replaced ones included. Only when no copy is
  // in use elsewhere.
  void release();

 private:
  struct Object {
    std::shared_ptr<void> original;  // held, so that its address is not reused while it is known
    std::shared_ptr<void> copy;
    int32_t parts = 0;  // how many mirrored parts reach it
  };
  // An object a part reaches and its entry in m_objects (entries of an unordered map stay where
  // they are), so that updating a part looks up only the objects it did not reach before.
  struct Reached {
    const void* id;
    Object* object;
  };
  struct Part {
    const TypeInfo* type = nullptr;
    std::shared_ptr<void> copy;
    std::vector<Reached> reached;  // every object the part reached, itself first
  };
  void let_go(const std::vector<Reached>& reached);
  void retire(Part& part);

  // Copies replaced or forgotten: gone once nothing holds them, unless they hold a cycle.
  std::vector<std::pair<const TypeInfo*, std::weak_ptr<void>>> m_retired;

  const ClassRegistry& m_registry;
  std::unordered_map<const void*, Object> m_objects;
  std::unordered_map<const void*, Part> m_parts;
};

}  // namespace base::nrbf
