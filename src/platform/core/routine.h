#pragma once
// Waiting routines: C++20 coroutines started on a component.
//
//   platform::Routine Flash(Color c) {
//     text->color = c;
//     co_await platform::Wait(1.0f);        // one second of scaled time
//     text->color = old;
//   }
//   StartRoutine(Flash(red));
//
// - A started routine runs at once up to its first wait, then resumes after
//   the frame's every-frame calls once its wait is over.
// - Waits: NextFrame(), Wait(scaled seconds), WaitRealtime(real seconds),
//   WaitUntil(condition, checked once a frame), and co_await of another
//   Routine (runs it to its end as part of this one).
// - A routine stops when its object stops being active in the hierarchy,
//   when its component is destroyed, or by its handle. Starting one on an
//   object that is not active in the hierarchy starts nothing.
// - An exception escaping a routine is logged and ends that routine.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/handle.h"
#include "platform/core/time.h"

namespace platform {

class Engine;

struct RoutineWait {
  enum class Kind { None, NextFrame, Scaled, Realtime, Condition };
  Kind kind = Kind::None;
  double until = 0;          // scaled or real time at which the wait ends
  uint64_t afterFrame = 0;   // never resumes in the frame that set the wait
  // Lives in the waiting routine's frame, as long as the wait does.
  const std::function<bool()>* condition = nullptr;
};

struct RoutineRecord;

class Routine {
 public:
  struct promise_type {
    RoutineRecord* record = nullptr;
    std::coroutine_handle<> continuation;  // the routine awaiting this one
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        if (auto next = h.promise().continuation) return next;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using CoHandle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(CoHandle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  CoHandle handle() const { return handle_; }

  // Awaiting a routine runs it inside the awaiting one.
  struct Awaiter {
    CoHandle child;
    bool await_ready() { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(CoHandle parent) {
      child.promise().record = parent.promise().record;
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };
  Awaiter operator co_await() && { return Awaiter{handle_}; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  CoHandle handle_;
};

// What the engine keeps of a started routine.
struct RoutineRecord {
  uint64_t id = 0;
  Handle owner;                  // the component that started it
  Handle ownerObject;            // its scene object
  Routine top;
  std::coroutine_handle<> resumePoint;
  RoutineWait wait;
  Engine* engine = nullptr;
  const Time* time = nullptr;    // the engine's clock, read by every wait
  bool running = false;
  bool stopRequested = false;
};

namespace detail {
// Waiting writes into the routine's record in place: no allocation, no call
// into the engine.
inline void BeginWait(std::coroutine_handle<Routine::promise_type> h, RoutineWait::Kind kind, double until,
                      const std::function<bool()>* condition) {
  RoutineRecord& record = *h.promise().record;
  record.wait.kind = kind;
  record.wait.afterFrame = record.time->frameCount();
  record.wait.until = until;
  record.wait.condition = condition;
  record.resumePoint = h;
}

struct TimeAwaiter {
  RoutineWait::Kind kind;
  double seconds = 0;
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    const Time& time = *h.promise().record->time;
    const double until = kind == RoutineWait::Kind::Scaled     ? time.time() + seconds
                         : kind == RoutineWait::Kind::Realtime ? time.realtimeSinceStartup() + seconds
                                                               : 0;
    BeginWait(h, kind, until, nullptr);
  }
  void await_resume() const {}
};

struct ConditionAwaiter {
  std::function<bool()> condition;
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    BeginWait(h, RoutineWait::Kind::Condition, 0, condition ? &condition : nullptr);
  }
  void await_resume() const {}
};
}  // namespace detail

inline detail::TimeAwaiter NextFrame() { return {RoutineWait::Kind::NextFrame, 0}; }
inline detail::TimeAwaiter Wait(double scaledSeconds) { return {RoutineWait::Kind::Scaled, scaledSeconds}; }
inline detail::TimeAwaiter WaitRealtime(double realSeconds) { return {RoutineWait::Kind::Realtime, realSeconds}; }
// Checked once a frame, first in the frame after the wait began.
inline detail::ConditionAwaiter WaitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

}  // namespace platform
