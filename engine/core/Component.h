// The base of everything attached to a scene object: widgets, panels, services. The world calls
// awake() when the component is attached, start() once before its first update(), update() every
// frame while its object is active in the hierarchy, and on_destroy() when it goes. A component
// owns the routines it starts: they end when the component or its object is destroyed.
//
//   class Spinner : public engine::Component {
//     void start() override { start_routine(spin()); }
//     engine::Routine spin() { for (;;) { rotate(); co_await engine::wait_seconds(0.01f); } }
//   };
//   object.add_component<Spinner>();
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class World;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  // The kind name shown in widget-tree dumps ("Text", "Button", …); panels and services may
  // leave the default, which is "Component".
  virtual std::string_view kind() const { return "Component"; }

  // Sets a property from its text in a template ("font_size", "48"). Returns false for a
  // property this kind does not have; throws base::DataError for a value that does not parse.
  virtual bool set_property(std::string_view name, std::string_view value) { return false; }

  SceneObject& object() const { return *m_object; }
  ObjectRef object_ref() const;
  World& world() const;
  ComponentId id() const { return m_id; }

  // A family of components may mark its members so that code walking many components can tell
  // them apart without dynamic_cast, which compares type names here and dominates a walk over
  // thousands of widgets. The widget toolkit marks its widgets (engine/ui/Widget.h); 0 is
  // unmarked. A family's mark promises its base class, so only that base sets it.
  uint32_t family() const { return m_family; }

  bool enabled() const { return m_enabled; }
  void set_enabled(bool enabled) { m_enabled = enabled; }
  bool started() const { return m_started; }

  // Starts a routine owned by this component. The routine runs at once up to its first
  // suspension, then resumes in the routine step of later frames.
  RoutineHandle start_routine(Routine routine);
  void stop_routine(RoutineHandle handle);
  void stop_all_routines();
  size_t routine_count() const;

 protected:
  virtual void awake() {}
  virtual void start() {}
  virtual void update() {}
  virtual void on_destroy() {}
  // Components with nothing to do each frame (most widgets) say so, and the world's update
  // pass never visits them: it walks a list of the started components that want updates.
  void set_wants_update(bool wants);
  // A component that builds its object in start() (a panel) asks that a failing start take the
  // object down, so that nothing half built stays on screen; the error is reported either way.
  enum class StartFailure : uint8_t { Report, DestroyObject };
  void set_start_failure(StartFailure policy) { m_start_failure = policy; }
  void set_family(uint32_t family) { m_family = family; }

 private:
  friend class World;
  friend class SceneObject;

  SceneObject* m_object = nullptr;
  ComponentId m_id;
  uint32_t m_family = 0;
  bool m_enabled = true;
  bool m_started = false;
  bool m_wants_update = true;
  bool m_in_update_list = false;
  StartFailure m_start_failure = StartFailure::Report;
  std::vector<RoutineHandle> m_routines;
};

// Throws base::DataError for a handle whose component is gone (Ref::operator->).
[[noreturn]] void throw_dead_reference(const std::type_info& type);

// Kind-checked component handle: resolves to the component, or null once it is gone. get()
// and the bool test are for handles that may be dead; `->` is for handles that must be alive,
// and throws instead of reaching through null when one is not.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* component);  // NOLINT: a live component converts to its handle
  T* get() const;
  T* operator->() const {
    if (T* t = get()) return t;
    throw_dead_reference(typeid(T));
  }
  explicit operator bool() const { return get() != nullptr; }
  ComponentId id() const { return m_id; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.m_id == b.m_id; }

 private:
  World* m_world = nullptr;
  ComponentId m_id;
};

}  // namespace engine
