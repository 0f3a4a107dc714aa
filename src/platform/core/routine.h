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

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/compat.h"
#include "platform/core/handle.h"
#include "platform/core/time.h"

namespace platform {

// A routine never resumes in the frame in which its wait began: the world
// resumes only routines that were started before the frame.
struct RoutineWait {
  enum class Kind : uint8_t { None, NextFrame, Scaled, Realtime, Condition };
  union {
    // Scaled or real time at which the wait ends; while the routine runs up
    // to its wait, the seconds it asked for (the world adds the clock).
    double until = 0;
    // Lives in the waiting routine's frame, as long as the wait does.
    const std::function<bool()>* condition;
  };
  Kind kind = Kind::None;
};

// What the world keeps of a started routine. It lives in the promise of the
// routine that was started, inside its coroutine frame, so that resuming a
// routine touches one small piece of memory.
struct RoutineRecord {
  coro::coroutine_handle<> resumePoint;  // the innermost routine awaiting
  RoutineWait wait;
  bool stopRequested = false;
  uint64_t id = 0;
  Handle owner;                  // the component that started it
  Handle ownerObject;            // its scene object
};

namespace detail {
// Coroutine frames come from per-thread free lists, one for every 16 bytes of
// size up to 1 KiB, so that routines started one after another lie one after
// another in memory and starting one takes no trip through the general
// allocator. A frame is freed on the thread that made it (the main thread).
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;
}  // namespace detail

class Routine {
 public:
  struct promise_type {
    RoutineRecord* record = nullptr;       // of the routine that was started
    coro::coroutine_handle<> continuation;  // the routine awaiting this one
    std::exception_ptr error;
    RoutineRecord self;                    // used when this one is started
#if !KB_SYMMETRIC_TRANSFER
    bool startedByAwait = false;  // running inside the awaiting routine's co_await
#endif

    static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { detail::FreeRoutineFrame(frame, size); }

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
#if KB_SYMMETRIC_TRANSFER
      coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
        if (auto next = h.promise().continuation) return next;
        return coro::noop_coroutine();
      }
#else
      // Without tail calls the awaiting routine is resumed from here, unless
      // it is still inside its own co_await, which then goes on by itself.
      void await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
        promise_type& promise = h.promise();
        if (promise.continuation && !promise.startedByAwait) promise.continuation.resume();
      }
#endif
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using CoHandle = coro::coroutine_handle<promise_type>;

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
  // Hands the frame over to whoever keeps the routine from now on.
  CoHandle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it inside the awaiting one.
  struct Awaiter {
    CoHandle child;
    bool await_ready() { return !child || child.done(); }
#if KB_SYMMETRIC_TRANSFER
    coro::coroutine_handle<> await_suspend(CoHandle parent) {
      child.promise().record = parent.promise().record;
      child.promise().continuation = parent;
      return child;
    }
#else
    // False: the child ended at once, and the parent goes on now.
    bool await_suspend(CoHandle parent) {
      promise_type& promise = child.promise();
      promise.record = parent.promise().record;
      promise.continuation = parent;
      promise.startedByAwait = true;
      child.resume();
      promise.startedByAwait = false;
      return !child.done();
    }
#endif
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

namespace detail {
// Waiting writes into the routine's record in place: no allocation, no call
// into the world, which reads the record when the routine has suspended.
inline RoutineWait& BeginWait(coro::coroutine_handle<Routine::promise_type> h, RoutineWait::Kind kind) {
  RoutineRecord& record = *h.promise().record;
  record.wait.kind = kind;
  record.resumePoint = h;
  return record.wait;
}

struct NextFrameAwaiter {
  bool await_ready() const { return false; }
  void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const { BeginWait(h, RoutineWait::Kind::NextFrame); }
  void await_resume() const {}
};

template <RoutineWait::Kind kKind> struct TimeAwaiter {
  double seconds = 0;
  bool await_ready() const { return false; }
  void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const { BeginWait(h, kKind).until = seconds; }
  void await_resume() const {}
};

struct ConditionAwaiter {
  std::function<bool()> condition;
  bool await_ready() const { return false; }
  void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
    BeginWait(h, RoutineWait::Kind::Condition).condition = condition ? &condition : nullptr;
  }
  void await_resume() const {}
};
}  // namespace detail

inline detail::NextFrameAwaiter NextFrame() { return {}; }
inline detail::TimeAwaiter<RoutineWait::Kind::Scaled> Wait(double scaledSeconds) { return {scaledSeconds}; }
inline detail::TimeAwaiter<RoutineWait::Kind::Realtime> WaitRealtime(double realSeconds) { return {realSeconds}; }
// Checked once a frame, first in the frame after the wait began.
inline detail::ConditionAwaiter WaitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

}  // namespace platform
