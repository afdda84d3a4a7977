/*
 * Runs the lives of objects, components and routines, holding keys rather than pointers across
 * handler calls because a handler may destroy what a pass is walking. Attaching queues a component
 * for run_starts, which lists it for run_updates if it wants updates. Destroying an object by ref
 * only flags and queues it, and run_destruction frees it. The start, update and routine passes
 * work on a snapshot, so work added by a handler waits for a later pass, while run_destruction
 * loops until its queue is empty. Errors in these passes go to report; an immediate awake or a
 * routine's first stretch throws to the caller.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
World* g_current = nullptr;
constexpr double kTimeTolerance = 1e-9;  // game time is a sum of float steps
}  // namespace

World::World() = default;

World::~World() {
  // Routines first (their frames may hold handles), then objects from the top.
  for (uint32_t i = 1; i < m_routines.size(); ++i)
    if (m_routines.at(i).handle) m_routines.at(i).handle.destroy();
  m_routines.clear();
  // Copied because destroy_immediate takes each object out of the list it stands in.
  std::vector<ObjectRef> tops = m_scene_top;
  tops.insert(tops.end(), m_persistent_top.begin(), m_persistent_top.end());
  // With no handler, report rethrows, so teardown errors end in the catch below and no outside
  // code is called.
  m_error_handler = nullptr;
  for (ObjectRef r : tops) {
    try {
      destroy_immediate(r);
    } catch (...) {
      // A failing on_destroy during teardown cannot be reported anywhere useful.
    }
  }
  if (g_current == this) g_current = nullptr;
}

World& World::current() {
  if (!g_current) throw std::logic_error("no current world");
  return *g_current;
}
bool World::has_current() { return g_current != nullptr; }
void World::set_current(World* world) { g_current = world; }

ObjectRef World::create(std::string name, ObjectRef parent) {
  // The slot is taken empty first because the object needs its own ref when it is constructed.
  const auto key = m_objects.insert(nullptr);
  const ObjectRef ref{key.index, key.generation};
  SceneObject* object = new SceneObject(*this, ref, std::move(name));
  m_objects.at(key.index).reset(object);
  ++m_live_objects;
  SceneObject* parent_object = get(parent);
  if (parent_object) {
    object->m_parent = parent;
    parent_object->m_children.push_back(ref);
    // A child made under an object that is going will go with it, so it carries the flag from the
    // start.
    if (parent_object->m_destroy_pending) object->m_destroy_pending = true;
  } else {
    m_scene_top.push_back(ref);
  }
  return ref;
}

SceneObject* World::get(ObjectRef ref) const {
  const auto* object = m_objects.get({ref.index, ref.generation});
  return object ? object->get() : nullptr;
}

Component* World::get(ComponentId id) const {
  const auto* component = m_components.get({id.index, id.generation});
  return component ? component->get() : nullptr;
}

// Two flags are kept: m_destroy_requested marks this object alone, m_destroy_pending the whole
// subtree. refresh_destroy_pending needs the first to work out the second after a move.
void World::destroy(ObjectRef ref) {
  SceneObject* object = get(ref);
  // Queued for its own sake even when an ancestor is going already: the object may still be
  // moved out of that subtree before the end of the frame.
  if (!object || object->m_destroy_requested) return;
  object->m_destroy_requested = true;
  visit(ref, [](SceneObject& o) { o.m_destroy_pending = true; });
  m_pending_destroy.push_back(ref);
}

void World::refresh_destroy_pending(SceneObject& moved) {
  const SceneObject* parent = moved.parent_object();
  // Below the moved object the flags follow from its own, so an unchanged flag changes nothing.
  if (moved.m_destroy_pending == (moved.m_destroy_requested || (parent && parent->m_destroy_pending))) return;
  // visit reaches parents before children, so each object reads a parent flag that is already up
  // to date. If a subtree leaves a doomed parent, its flags clear, except at and below an object
  // that was destroyed itself.
  visit(moved.m_ref, [this](SceneObject& o) {
    const SceneObject* p = get(o.m_parent);
    o.m_destroy_pending = o.m_destroy_requested || (p && p->m_destroy_pending);
  });
}

std::vector<ObjectRef>& World::top_list(const SceneObject& object) {
  return object.m_persistent_root ? m_persistent_top : m_scene_top;
}

// Finds the list through m_parent and m_persistent_root, so call it before changing either of
// them.
void World::unlink(SceneObject& object) {
  std::vector<ObjectRef>& siblings =
      object.m_parent ? get(object.m_parent)->m_children : top_list(object);
  auto it = std::find(siblings.begin(), siblings.end(), object.m_ref);
  if (it != siblings.end()) siblings.erase(it);
}

void World::destroy_immediate(ObjectRef ref) {
  SceneObject* root = get(ref);
  if (!root) return;
  std::vector<ObjectRef> subtree;
  visit(ref, [&](SceneObject& o) {
    o.m_destroy_pending = true;
    subtree.push_back(o.m_ref);
  });
  // Components learn of the end first, while the whole subtree still exists.
  std::exception_ptr first_error;
  for (ObjectRef r : subtree) {
    SceneObject* o = get(r);
    if (!o) continue;
    // A copy, because on_destroy may remove components from this object while the loop runs.
    std::vector<ComponentId> ids = o->m_components;
    for (ComponentId id : ids) {
      Component* c = get(id);
      if (!c) continue;
      c->stop_all_routines();
      try {
        c->on_destroy();
      } catch (...) {
        if (!first_error) first_error = std::current_exception();
      }
    }
  }
  // An on_destroy handler may have destroyed the root already, so it is looked up again. Only the
  // root needs unlinking, as the lists below it vanish with their owners.
  if (SceneObject* still = get(ref)) unlink(*still);
  for (ObjectRef r : subtree) {
    SceneObject* o = get(r);
    if (!o) continue;
    for (ComponentId id : o->m_components) free_component(id);
    free_object(r);
  }
  // Reported last: without a handler this throws, and by now the subtree has been freed.
  if (first_error) report(first_error, "on_destroy of " + std::to_string(subtree.size()) + " objects");
}

void World::free_component(ComponentId id) {
  Component* c = get(id);
  if (!c) return;
  // Ends routines that on_destroy itself may have started, before their owner goes.
  c->stop_all_routines();
  m_components.erase({id.index, id.generation});
}

void World::free_object(ObjectRef ref) {
  m_objects.erase({ref.index, ref.generation});
  --m_live_objects;
}

void World::keep_across_scenes(ObjectRef ref) {
  SceneObject* object = get(ref);
  if (!object) return;
  if (object->m_parent) {
    // Only top-level objects can be kept; a child is lifted to the top first.
    unlink(*object);
    object->m_parent = {};
  } else {
    // Must come before m_persistent_root is set, or the object would be looked for in the
    // persistent list and stay in the scene list too.
    unlink(*object);
  }
  object->m_persistent_root = true;
  m_persistent_top.push_back(ref);
  refresh_destroy_pending(*object);
}

void World::clear_scene() {
  std::vector<ObjectRef> tops = m_scene_top;
  for (ObjectRef r : tops) destroy_immediate(r);
}

// The reference is dead once this returns or throws. An error from on_destroy is held back until
// the component is off its object's list and freed.
void World::destroy(Component& component) {
  ComponentId id = component.m_id;
  SceneObject& object = *component.m_object;
  component.stop_all_routines();
  std::exception_ptr error;
  try {
    component.on_destroy();
  } catch (...) {
    error = std::current_exception();
  }
  auto& ids = object.m_components;
  ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
  free_component(id);
  if (error) std::rethrow_exception(error);
}

ComponentId World::attach(SceneObject& object, std::unique_ptr<Component> component) {
  const auto key = m_components.insert(nullptr);
  const ComponentId id{key.index, key.generation};
  component->m_object = &object;
  component->m_id = id;
  Component* raw = component.get();
  // The component is in its slot and on the object's list before awake runs, so awake can already
  // find it by lookup. If awake throws, the component stays attached.
  m_components.at(key.index) = std::move(component);
  object.m_components.push_back(id);
  m_unstarted.push_back(id);
  if (m_awake_batch_depth > 0)
    m_deferred_awake.push_back(id);
  else
    raw->awake();
  return id;
}

void World::end_awake_batch() {
  // Only the outermost end goes on: from depth 2 the count drops to 1 and the calls stay queued,
  // from 1 it drops to 0 and they run.
  if (m_awake_batch_depth == 0 || --m_awake_batch_depth > 0) return;
  std::vector<ComponentId> pending;
  // The queue is emptied before any awake runs, so a handler that opens a batch of its own starts
  // with a fresh list.
  pending.swap(m_deferred_awake);
  std::exception_ptr first_error;
  for (ComponentId id : pending) {
    Component* c = get(id);
    if (!c) continue;
    try {
      c->awake();
    } catch (...) {
      if (!first_error) first_error = std::current_exception();
    }
  }
  if (first_error) std::rethrow_exception(first_error);
}

void World::cancel_awake_batch() {
  if (m_awake_batch_depth == 0) return;
  // Cancelling an inner batch leaves its calls queued; the outermost end skips those whose
  // component is gone by then.
  if (--m_awake_batch_depth == 0) m_deferred_awake.clear();
}

void World::begin_frame(double delta_seconds) {
  ++m_frame;
  m_delta = delta_seconds;
  m_time += delta_seconds;
}

void World::run_starts() {
  // Components attached by a start handler land in m_unstarted and are started by the next call.
  m_scratch_components.swap(m_unstarted);
  m_unstarted.clear();
  for (ComponentId id : m_scratch_components) {
    Component* c = get(id);
    if (!c || c->m_started) continue;
    if (!c->m_enabled || !c->object().active_in_hierarchy()) {
      m_unstarted.push_back(id);  // starts once it becomes active
      continue;
    }
    // Set before the call, so a start that throws is not tried again.
    c->m_started = true;
    // Taken now because start may destroy the component, after which c can't be read.
    const ObjectRef object = c->object_ref();
    const bool take_down = c->m_start_failure == Component::StartFailure::DestroyObject;
    try {
      c->start();
    } catch (...) {
      const SceneObject* o = get(object);
      report(std::current_exception(),
             "start of " + (o ? o->name() : std::string("a destroyed object")) + (take_down ? ", taken down" : ""));
      if (take_down) destroy(object);
    }
    // Looked up again for the same reason. The list flag prevents a second entry, which would
    // update the component twice a frame.
    if (Component* started = get(id); started && started->m_wants_update && !started->m_in_update_list)
      list_for_updates(*started);
  }
  m_scratch_components.clear();
}

void World::list_for_updates(Component& component) {
  // The flag must match membership in m_updaters; run_updates clears it when it drops an entry.
  component.m_in_update_list = true;
  m_updaters.push_back(component.m_id);
}

void World::run_updates() {
  // Gone or no longer wanting updates: off the list (kept in order, so updates keep theirs).
  std::erase_if(m_updaters, [this](ComponentId id) {
    Component* c = get(id);
    if (c && c->m_wants_update) return false;
    if (c) c->m_in_update_list = false;
    return true;
  });
  // A copy: components started by an update wait for the next frame's list.
  m_scratch_components.assign(m_updaters.begin(), m_updaters.end());
  for (ComponentId id : m_scratch_components) {
    Component* c = get(id);
    // A disabled or inactive component is skipped but stays listed, so it keeps its place in the
    // order when it comes back.
    if (!c || !c->m_wants_update || !c->m_enabled || !c->object().active_in_hierarchy()) continue;
    try {
      c->update();
    } catch (...) {
      report(std::current_exception(), "update of " + c->object().name());
    }
  }
  m_scratch_components.clear();
}

bool World::ready(const Wait& wait) const {
  switch (wait.kind) {
    case WaitKind::NextFrame:
      return m_frame > wait.frame;
    case WaitKind::Seconds:
      // Ten steps of 0.1 add up to 0.9999999999999999, so without the tolerance a wait of 1 second
      // would last one frame too long.
      return m_frame > wait.frame && m_time - wait.since + kTimeTolerance >= wait.seconds;
    // A signal wait is resumed by Signal::fire, not by this pass; None marks a routine that is not
    // waiting.
    case WaitKind::Signal:
    case WaitKind::None:
      return false;
  }
  return false;
}

void World::run_routines() {
  // Ready routines are collected before any is resumed, since resuming can add or free slots. The
  // check below skips those that an earlier routine has stopped.
  m_scratch_routines.clear();
  for (uint32_t i = 1; i < m_routines.size(); ++i) {
    const RoutineSlot& slot = m_routines.at(i);
    if (slot.handle && ready(slot.handle.promise().wait))
      m_scratch_routines.push_back({i, m_routines.key_at(i).generation});
  }
  for (RoutineHandle h : m_scratch_routines)
    if (routine_alive(h)) resume(h);
  m_scratch_routines.clear();
}

void World::run_destruction() {
  // An on_destroy handler may queue more objects, which are destroyed in this same call. An object
  // that already went with its ancestor no longer resolves and is passed over.
  while (!m_pending_destroy.empty()) {
    std::vector<ObjectRef> pending;
    pending.swap(m_pending_destroy);
    for (ObjectRef r : pending) destroy_immediate(r);
  }
}

RoutineHandle World::start_routine(Component& owner, Routine routine) {
  Routine::Handle handle = routine.release();
  if (!handle) return {};
  const auto key = m_routines.insert(RoutineSlot{handle, owner.m_id});
  const RoutineHandle self{key.index, key.generation};
  // Both must be set before the first resume, because the awaiters read the world's clock and the
  // routine's own handle from the promise.
  handle.promise().world = this;
  handle.promise().self = self;
  owner.m_routines.push_back(self);
  // The first stretch runs in the caller's context: an error there reaches the caller.
  handle.resume();
  if (handle.done()) {
    // Copied out first, as finish_routine destroys the promise that holds it.
    std::exception_ptr error = handle.promise().error;
    finish_routine(self);
    if (error) std::rethrow_exception(error);
    return {};
  }
  return self;
}

void World::resume(RoutineHandle h) {
  Routine::Handle handle = m_routines.at(h.index).handle;
  // Back to None, so the routine counts as not waiting until its next co_await records a new wait.
  handle.promise().wait = {};
  handle.resume();
  if (!routine_alive(h)) return;  // the routine destroyed its own owner
  if (handle.done()) {
    std::exception_ptr error = handle.promise().error;
    Component* owner = get(m_routines.at(h.index).owner);
    std::string context = "routine of " + (owner ? owner->object().name() : std::string("?"));
    finish_routine(h);
    if (error) report(error, context);
  }
}

void World::resume_signalled(RoutineHandle h) {
  // A signal keeps its waiter's handle even after that routine was stopped, so a stale one is
  // expected here.
  if (!routine_alive(h)) return;
  if (m_routines.at(h.index).handle.promise().wait.kind != WaitKind::Signal) return;
  resume(h);
}

void World::finish_routine(RoutineHandle h) {
  if (!routine_alive(h)) return;
  RoutineSlot& slot = m_routines.at(h.index);
  if (Component* owner = get(slot.owner)) {
    auto& list = owner->m_routines;
    list.erase(std::remove(list.begin(), list.end(), h), list.end());
  }
  // The table holds a plain coroutine handle, so erasing the slot would not free the frame; it is
  // destroyed explicitly.
  slot.handle.destroy();
  m_routines.erase({h.index, h.generation});
}

void World::stop_routine(RoutineHandle h) { finish_routine(h); }

bool World::routine_alive(RoutineHandle h) const {
  const RoutineSlot* slot = m_routines.get({h.index, h.generation});
  return slot && slot->handle;
}

size_t World::routine_count() const {
  size_t n = 0;
  for (uint32_t i = 1; i < m_routines.size(); ++i) n += m_routines.at(i).handle ? 1 : 0;
  return n;
}

// Throws when no handler is set, so callers finish their own cleanup before calling it.
void World::report(std::exception_ptr error, const std::string& context) {
  if (!m_error_handler) std::rethrow_exception(error);
  m_error_handler(error, context);
}

void World::guard(const std::string& context, const std::function<void()>& fn) {
  try {
    fn();
  } catch (...) {
    report(std::current_exception(), context);
  }
}

void World::visit(ObjectRef root, const std::function<void(SceneObject&)>& fn) const {
  SceneObject* start = get(root);
  if (!start) return;
  std::vector<ObjectRef> stack{root};
  while (!stack.empty()) {
    ObjectRef r = stack.back();
    stack.pop_back();
    SceneObject* o = get(r);
    if (!o) continue;
    // The children are read after this call, so fn must leave the object alive; children it adds
    // are visited too.
    fn(*o);
    // Pushed in reverse so that the first child is popped first: for children A and B the stack
    // gets B, then A, and A's whole subtree comes before B.
    for (auto it = o->m_children.rbegin(); it != o->m_children.rend(); ++it) stack.push_back(*it);
  }
}

}  // namespace engine
