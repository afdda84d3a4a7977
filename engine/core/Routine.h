// Routines across frames: C++20 coroutines that a component starts and owns. A routine runs at
// once up to its first co_await, then the world resumes it in the routine step of later frames:
// `next_frame()` resumes on the next frame, `wait_seconds(s)` on the first frame at which at
// least s seconds of game time have passed since the wait began. A routine ends quietly when its
// component or object is destroyed; an exception that escapes it is reported by the frame loop
// like any data error and ends only that routine.
//
//   engine::Routine fly(engine::ObjectRef label) {
//     for (int i = 0; i < 100; ++i) {
//       co_await engine::wait_seconds(0.01f);
//       if (!world().get(label)) co_return;  // a redraw destroyed it
//       ...
//     }
//   }
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace engine {

struct RoutineHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

// A one-shot signal a routine can wait for; whoever owns it fires it (an asset load's
// completion, for example). A routine waiting on a signal resumes inside fire(), at once.
class Signal {
 public:
  bool fired() const { return m_state->fired; }
  void fire();

  struct State {
    bool fired = false;
    class World* world = nullptr;
    RoutineHandle waiter;
  };
  std::shared_ptr<State> state() const { return m_state; }

 private:
  std::shared_ptr<State> m_state = std::make_shared<State>();
};

enum class WaitKind : uint8_t { None, NextFrame, Seconds, Signal };

struct Wait {
  WaitKind kind = WaitKind::None;
  double seconds = 0;        // for Seconds: how long
  double since = 0;          // game time when the wait began
  uint64_t frame = 0;        // frame in which the wait began: never resumed in that frame
  std::shared_ptr<Signal::State> signal;
};

class Routine {
 public:
  struct promise_type {
    Wait wait;
    std::exception_ptr error;
    class World* world = nullptr;
    RoutineHandle self;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : m_handle(handle) {}
  Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  // Hands the coroutine over to its new owner (the world).
  Handle release() { return std::exchange(m_handle, {}); }
  explicit operator bool() const { return static_cast<bool>(m_handle); }

 private:
  void reset() {
    if (m_handle) m_handle.destroy();
    m_handle = {};
  }
  Handle m_handle;
};

// Awaitables. They only record what the routine waits for; the world decides when it resumes.
struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct SecondsAwaiter {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct SignalAwaiter {
  std::shared_ptr<Signal::State> signal;
  bool await_ready() const noexcept { return signal->fired; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

inline NextFrameAwaiter next_frame() { return {}; }
inline SecondsAwaiter wait_seconds(double seconds) { return {seconds}; }
inline SignalAwaiter wait_for(const Signal& signal) { return {signal.state()}; }

}  // namespace engine
