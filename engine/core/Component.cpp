/*
 * Forwards a component's requests to the world through the object it is attached to, so all but
 * the flag and the count need m_object set.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

ObjectRef Component::object_ref() const { return m_object->ref(); }
World& Component::world() const { return m_object->world(); }

// Constructors may call this while m_object is still null. m_in_update_list prevents a second
// listing.
void Component::set_wants_update(bool wants) {
  m_wants_update = wants;
  // Before its start the world lists it then, if it still wants updates.
  if (wants && m_started && !m_in_update_list && m_object) world().list_for_updates(*this);
}

RoutineHandle Component::start_routine(Routine routine) { return world().start_routine(*this, std::move(routine)); }

void Component::stop_routine(RoutineHandle handle) { world().stop_routine(handle); }

void Component::stop_all_routines() {
  // Emptying m_routines first keeps the loop independent of changes to that list.
  std::vector<RoutineHandle> routines;
  routines.swap(m_routines);
  for (RoutineHandle h : routines) world().stop_routine(h);
}

size_t Component::routine_count() const { return m_routines.size(); }

}  // namespace engine
