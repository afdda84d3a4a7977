// The world: every scene object and component of the process, in slot tables with generations,
// plus game time and the routines. It runs the phases of a frame that belong to objects (start
// handlers, per-frame calls, routines, end-of-frame destruction); the frame loop calls them in
// order between the other subsystems' phases. Main thread only.
//
//   engine::World world;
//   engine::ObjectRef o = world.create("首页");
//   world.get(o)->add_component<Title>();      // awake() runs here
//   world.begin_frame(1.0 / 60); world.run_starts(); world.run_updates();
//   world.run_routines(); world.run_destruction();
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SlotTable.h"

namespace engine {

// Called with an error that escaped a handler, and a short description of the handler.
using ErrorHandler = std::function<void(std::exception_ptr error, const std::string& context)>;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world the running game uses; game code that creates objects outside a component (the
  // singletons) reaches it here.
  static World& current();
  static bool has_current();
  static void set_current(World* world);

  // Objects. `parent` empty: a top-level object of the current scene.
  ObjectRef create(std::string name, ObjectRef parent = {});
  SceneObject* get(ObjectRef ref) const;
  bool alive(ObjectRef ref) const { return get(ref) != nullptr; }
  // Queues the object and everything below it for destruction at the end of the frame.
  void destroy(ObjectRef ref);
  // Destroys at once (tools and tests; the frame loop uses destroy()).
  void destroy_immediate(ObjectRef ref);
  // Moves a top-level object to the root that survives scene loads.
  void keep_across_scenes(ObjectRef ref);
  // Top-level objects of the scene and of the persistent root, in order.
  const std::vector<ObjectRef>& scene_objects() const { return m_scene_top; }
  const std::vector<ObjectRef>& persistent_objects() const { return m_persistent_top; }
  // Destroys every object of the current scene at once (persistent ones stay).
  void clear_scene();

  // Components.
  Component* get(ComponentId id) const;
  // Awake batches: while one is open, attaching a component defers its awake() until the
  // outermost batch ends, so that the components of a template instance wake up with the whole
  // instance built and every property set. end_awake_batch runs the deferred calls in attach
  // order (for components still alive) and rethrows the first error after the rest have run;
  // cancel_awake_batch drops them, for an instance that failed and is being taken down.
  void begin_awake_batch() { ++m_awake_batch_depth; }
  void end_awake_batch();
  void cancel_awake_batch();
  void destroy(Component& component);  // at once: its routines end, on_destroy runs

  // Time: game time advances by each frame's step.
  void begin_frame(double delta_seconds);
  double time() const { return m_time; }
  double delta_time() const { return m_delta; }
  uint64_t frame() const { return m_frame; }

  // Frame phases.
  void run_starts();
  void run_updates();
  void run_routines();
  void run_destruction();

  // Routines (components call these through start_routine).
  RoutineHandle start_routine(Component& owner, Routine routine);
  void stop_routine(RoutineHandle handle);
  bool routine_alive(RoutineHandle handle) const;
  size_t routine_count() const;
  // Resumes a routine that waits on a signal that has just fired.
  void resume_signalled(RoutineHandle handle);

  // Errors escaping handlers go here; without a handler they propagate to the caller.
  void set_error_handler(ErrorHandler handler) { m_error_handler = std::move(handler); }
  // Runs `fn`, reporting an escaping exception to the error handler with `context`.
  void guard(const std::string& context, const std::function<void()>& fn);
  void report(std::exception_ptr error, const std::string& context);

  // Calls `fn` for the object and every descendant, depth first, parents before children.
  void visit(ObjectRef root, const std::function<void(SceneObject&)>& fn) const;

  size_t object_count() const { return m_live_objects; }

 private:
  friend class SceneObject;
  friend class Component;

  struct RoutineSlot {
    Routine::Handle handle;
    ComponentId owner;
  };

  ComponentId attach(SceneObject& object, std::unique_ptr<Component> component);
  void list_for_updates(Component& component);
  // Recomputes the pending-destruction flags of a subtree that has just moved: an object is
  // pending when it was destroyed itself or its new parent is pending.
  void refresh_destroy_pending(SceneObject& moved);
  std::vector<ObjectRef>& top_list(const SceneObject& object);
  void unlink(SceneObject& object);
  void free_object(ObjectRef ref);
  void free_component(ComponentId id);
  void resume(RoutineHandle handle);
  void finish_routine(RoutineHandle handle);
  bool ready(const Wait& wait) const;

  // The handles of Handle.h and Routine.h are these tables' keys.
  SlotTable<std::unique_ptr<SceneObject>> m_objects;
  SlotTable<std::unique_ptr<Component>> m_components;
  SlotTable<RoutineSlot> m_routines;
  std::vector<ObjectRef> m_scene_top;
  std::vector<ObjectRef> m_persistent_top;
  std::vector<ComponentId> m_unstarted;
  std::vector<ObjectRef> m_pending_destroy;
  std::vector<ComponentId> m_scratch_components;
  // Started components that wanted updates when listed; the update pass drops the ones that
  // are gone or no longer want them.
  std::vector<ComponentId> m_updaters;
  std::vector<RoutineHandle> m_scratch_routines;
  std::vector<ComponentId> m_deferred_awake;
  int m_awake_batch_depth = 0;
  size_t m_live_objects = 0;
  double m_time = 0;
  double m_delta = 0;
  uint64_t m_frame = 0;
  ErrorHandler m_error_handler;
};

template <class T>
Ref<T>::Ref(T* component) {
  if (component) {
    m_world = &component->world();
    m_id = component->id();
  }
}

template <class T>
T* Ref<T>::get() const {
  if (!m_world) return nullptr;
  return dynamic_cast<T*>(m_world->get(m_id));
}

}  // namespace engine
