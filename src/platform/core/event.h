// Multicast events for process-wide services (a fuel model, an unlock bus, ...).
//
//   platform::Event<int, float> changed;
//   platform::Subscription s = changed.Subscribe([](int id, float v) { ... });
//   changed.Raise(3, 0.5f);
//   changed.Unsubscribe(s);
//
// Threading. The subscriber list is an immutable snapshot held in an atomic
// shared_ptr slot (detail::SnapshotSlot, below). Subscribe, Unsubscribe and
// Clear build a new list and publish it with compare-and-swap, so any thread
// may change subscriptions while other threads raise, and no change is lost.
// No lock is ever held while a handler runs, so handlers may freely
// subscribe, unsubscribe, clear or raise, on this event or any other.
//
// Raising. Raise is synchronous, on the caller's thread, calling the handlers
// in subscription order over the snapshot taken when the raise started:
//   * a handler subscribed during a raise is first called by the next raise;
//   * a handler unsubscribed during a raise (by itself, by another handler or
//     by another thread) is still called by the raises already under way,
//     and by none that start after Unsubscribe returned.
// So Unsubscribe does not wait for raises in flight, and the snapshot keeps
// the handler object (and its captures) alive until they finish. What the
// captures point to is the subscriber's business:
//   * a component disabled by an earlier handler of the same raise still gets
//     that raise (the engine destroys objects at the end of the frame, so it
//     is disabled but alive); a handler that must not act while disabled
//     checks its own state;
//   * an object that unsubscribes on one thread while another thread raises
//     must stay valid until that raise is over.
//
// Exceptions. A handler that throws ends the raise: the exception propagates
// out of Raise to the raiser (the engine logs it) and the handlers after it in
// the snapshot are not called for that raise. The event itself is unaffected.
//
// Lifetime. The event must outlive its ScopedSubscriptions (or they must be
// Reset first). Handlers are destroyed once unsubscribed and no raise holds
// the snapshot they were in, possibly on the thread that ran the last raise.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

// Token returned by Event::Subscribe. Ids are unique in the process (never
// reused), so a token can't remove someone else's handler, even on another event.
struct Subscription {
  std::uint64_t id = 0;

  constexpr bool Valid() const { return id != 0; }
  constexpr explicit operator bool() const { return Valid(); }
  friend constexpr bool operator==(Subscription, Subscription) = default;
};

namespace detail {

inline std::atomic<std::uint64_t> g_next_subscription_id{1};
inline Subscription NextSubscription() {
  return Subscription{g_next_subscription_id.fetch_add(1, std::memory_order_relaxed)};
}

// The equivalent of std::atomic<std::shared_ptr<const T>> (load, store,
// compare-exchange), guarded by a mutex held only to copy or swap the pointer.
// Why not the standard one: libstdc++ 12's atomic<shared_ptr> unlocks its
// internal lock bit with relaxed order after a load, which is a data race by
// the memory model, and ThreadSanitizer reports it. The standard one is not
// lock-free either (it spins on that bit). Besides, this slot never drops a
// reference while holding its mutex, so destroying an old list (and with it
// handlers whose captures may touch this very event) can't deadlock.
template <class T>
class SnapshotSlot {
 public:
  using Ptr = std::shared_ptr<const T>;

  constexpr SnapshotSlot() = default;
  SnapshotSlot(const SnapshotSlot&) = delete;
  SnapshotSlot& operator=(const SnapshotSlot&) = delete;

  Ptr Load() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ptr_;
  }

  void Store(Ptr desired) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ptr_.swap(desired);
    }
    // desired (the old value) is released here, outside the lock.
  }

  // If the slot still holds `expected`, puts `desired` there and returns true;
  // otherwise loads the current value into `expected` and returns false.
  bool CompareExchange(Ptr& expected, Ptr desired) {
    Ptr current;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (ptr_ == expected) {
        ptr_.swap(desired);
        return true;  // the old value, now in desired, is released after unlocking
      }
      current = ptr_;
    }
    expected.swap(current);  // the stale value is released outside the lock
    return false;
  }

 private:
  mutable std::mutex mutex_;
  Ptr ptr_;
};

}  // namespace detail

template <class... Args>
class Event;

// Move-only owner of one subscription: unsubscribes when destroyed or Reset.
// Handy as a component member:
//   platform::ScopedSubscription fuel_sub_ = fuel.Changed().SubscribeScoped([this](float f) { ... });
class ScopedSubscription {
 public:
  ScopedSubscription() = default;

  // Takes ownership of `token`, which must have come from `event`.
  template <class... Args>
  ScopedSubscription(Event<Args...>& event, Subscription token)
      : event_(&event), token_(token), unsubscribe_(&UnsubscribeFrom<Args...>) {}

  ScopedSubscription(const ScopedSubscription&) = delete;
  ScopedSubscription& operator=(const ScopedSubscription&) = delete;

  ScopedSubscription(ScopedSubscription&& other) noexcept
      : event_(std::exchange(other.event_, nullptr)),
        token_(std::exchange(other.token_, Subscription{})),
        unsubscribe_(std::exchange(other.unsubscribe_, nullptr)) {}

  ScopedSubscription& operator=(ScopedSubscription&& other) noexcept {
    if (this != &other) {
      Reset();
      event_ = std::exchange(other.event_, nullptr);
      token_ = std::exchange(other.token_, Subscription{});
      unsubscribe_ = std::exchange(other.unsubscribe_, nullptr);
    }
    return *this;
  }

  ~ScopedSubscription() { Reset(); }

  // Unsubscribes now (if still subscribed); afterwards the object is empty.
  void Reset() noexcept {
    if (event_ != nullptr && unsubscribe_ != nullptr) unsubscribe_(event_, token_);
    event_ = nullptr;
    token_ = Subscription{};
    unsubscribe_ = nullptr;
  }

  // Gives up ownership without unsubscribing; returns the token.
  Subscription Release() noexcept {
    Subscription token = token_;
    event_ = nullptr;
    token_ = Subscription{};
    unsubscribe_ = nullptr;
    return token;
  }

  Subscription Token() const { return token_; }
  bool Active() const { return event_ != nullptr && token_.Valid(); }
  explicit operator bool() const { return Active(); }

 private:
  template <class... Args>
  static void UnsubscribeFrom(void* event, Subscription token) noexcept {
    // Unsubscribe only allocates; on bad_alloc the handler stays subscribed.
    try {
      static_cast<Event<Args...>*>(event)->Unsubscribe(token);
    } catch (...) {
    }
  }

  void* event_ = nullptr;
  Subscription token_{};
  void (*unsubscribe_)(void*, Subscription) noexcept = nullptr;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Adds handler at the end of the list. An empty std::function is not added
  // and gets an invalid token.
  Subscription Subscribe(Handler handler) {
    if (!handler) return Subscription{};
    const Subscription token = detail::NextSubscription();
    auto shared = std::make_shared<const Handler>(std::move(handler));
    std::shared_ptr<const List> current = list_.Load();
    for (;;) {
      auto next = std::make_shared<List>();
      next->reserve((current ? current->size() : 0) + 1);
      if (current) next->insert(next->end(), current->begin(), current->end());
      next->push_back(Entry{token.id, shared});
      if (list_.CompareExchange(current, std::move(next))) return token;
    }
  }

  // Subscribes and wraps the token in a ScopedSubscription.
  ScopedSubscription SubscribeScoped(Handler handler) {
    const Subscription token = Subscribe(std::move(handler));
    if (!token) return ScopedSubscription{};
    return ScopedSubscription(*this, token);
  }

  // Removes the handler; false when the token is not (or no longer) subscribed here.
  bool Unsubscribe(Subscription token) {
    if (!token) return false;
    std::shared_ptr<const List> current = list_.Load();
    for (;;) {
      if (!current) return false;
      auto it = std::find_if(current->begin(), current->end(),
                             [&](const Entry& e) { return e.id == token.id; });
      if (it == current->end()) return false;
      std::shared_ptr<const List> next;
      if (current->size() > 1) {
        auto list = std::make_shared<List>();
        list->reserve(current->size() - 1);
        list->insert(list->end(), current->begin(), it);
        list->insert(list->end(), it + 1, current->end());
        next = std::move(list);
      }
      if (list_.CompareExchange(current, std::move(next))) return true;
    }
  }

  // Calls every handler of the current snapshot, in subscription order.
  // Exceptions from handlers propagate (see the top of this file).
  void Raise(Args... args) const {
    const std::shared_ptr<const List> snapshot = list_.Load();
    if (!snapshot) return;
    for (const Entry& entry : *snapshot) (*entry.handler)(args...);
  }

  // Number of handlers subscribed right now.
  std::size_t Count() const {
    const std::shared_ptr<const List> snapshot = list_.Load();
    return snapshot ? snapshot->size() : 0;
  }

  bool Empty() const { return Count() == 0; }

  // Removes every handler (raises under way finish over their snapshot).
  void Clear() { list_.Store(nullptr); }

 private:
  struct Entry {
    std::uint64_t id;
    std::shared_ptr<const Handler> handler;
  };
  using List = std::vector<Entry>;

  // nullptr means no subscribers.
  detail::SnapshotSlot<List> list_;
};

}  // namespace platform
