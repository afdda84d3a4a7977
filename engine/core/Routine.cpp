/*
 * Records in a routine's promise what it waits for, leaving World to decide when it resumes; a
 * fired signal instead resumes its waiter directly.
 */
#include "engine/core/Routine.h"

#include "engine/core/World.h"

namespace engine {

void Signal::fire() {
  if (m_state->fired) return;
  // Set before resuming, so a routine that waits on this signal again passes await_ready without
  // suspending.
  m_state->fired = true;
  if (m_state->world && m_state->waiter) m_state->world->resume_signalled(m_state->waiter);
}

void NextFrameAwaiter::await_suspend(Routine::Handle h) const noexcept {
  Routine::promise_type& p = h.promise();
  p.wait = {WaitKind::NextFrame, 0, 0, p.world->frame(), nullptr};
}

void SecondsAwaiter::await_suspend(Routine::Handle h) const noexcept {
  Routine::promise_type& p = h.promise();
  p.wait = {WaitKind::Seconds, seconds, p.world->time(), p.world->frame(), nullptr};
}

void SignalAwaiter::await_suspend(Routine::Handle h) const noexcept {
  Routine::promise_type& p = h.promise();
  p.wait = {WaitKind::Signal, 0, 0, p.world->frame(), signal};
  signal->world = p.world;
  signal->waiter = p.self;
}

}  // namespace engine
