// Handles to scene objects and components. The world owns every object in a slot table; a
// handle is a slot index plus the slot's generation, so a handle to a destroyed object reads as
// gone instead of pointing at freed memory. Keep handles, never raw pointers, across frames.
//
//   engine::ObjectRef card = world.create("普通牌子");
//   ...
//   if (engine::SceneObject* o = world.get(card)) o->set_active(false);  // null once destroyed
#pragma once

#include <compare>
#include <cstdint>
#include <functional>

namespace engine {

struct ObjectRef {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object: a default handle is empty

  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const ObjectRef&, const ObjectRef&) = default;
  friend auto operator<=>(const ObjectRef&, const ObjectRef&) = default;
};

// A component handle names the component's own slot: components are destroyed with their object,
// and also one by one.
struct ComponentId {
  uint32_t index = 0;
  uint32_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const ComponentId&, const ComponentId&) = default;
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectRef> {
  size_t operator()(const engine::ObjectRef& r) const noexcept {
    return std::hash<uint64_t>{}((uint64_t{r.generation} << 32) | r.index);
  }
};
