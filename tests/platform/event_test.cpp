#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::Event;
using platform::ScopedSubscription;
using platform::Subscription;

// Process-wide services keep their events in statics: constant-initialized,
// so there is no static-initialization-order problem.
constinit Event<int> g_service_event;

TEST(Event, WorksAsAConstantInitializedStatic) {
  int got = 0;
  ScopedSubscription sub = g_service_event.SubscribeScoped([&](int v) { got = v; });
  g_service_event.Raise(5);
  EXPECT_EQ(got, 5);
  sub.Reset();
  EXPECT_EQ(g_service_event.Count(), 0u);
}

TEST(Event, HandlerDestructorMayUseTheEvent) {
  // The last reference to a handler can drop inside Unsubscribe or Clear; its
  // captures' destructors may call back into the same event without deadlock.
  Event<> ev;
  int deleted = 0;
  std::shared_ptr<int> guard(new int(0), [&](int* p) {
    delete p;
    ++deleted;
    ev.Count();
    ev.Subscribe([] {});
  });
  const Subscription s = ev.Subscribe([guard] {});
  guard.reset();
  EXPECT_TRUE(ev.Unsubscribe(s));
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(ev.Count(), 1u);  // the one its destructor added

  std::shared_ptr<int> guard2(new int(0), [&](int* p) {
    delete p;
    ++deleted;
    ev.Clear();
  });
  ev.Subscribe([guard2] {});
  guard2.reset();
  ev.Clear();
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(ev.Count(), 0u);
}

TEST(Event, RaisesInSubscriptionOrderWithArguments) {
  Event<int, const std::string&> ev;
  std::vector<std::string> calls;
  ev.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
  ev.Subscribe([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
  ev.Subscribe([&](int n, const std::string& s) { calls.push_back("c" + std::to_string(n) + s); });
  EXPECT_EQ(ev.Count(), 3u);
  ev.Raise(7, "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"a7x", "b7x", "c7x"}));
}

TEST(Event, NoSubscribersIsFine) {
  Event<> ev;
  EXPECT_EQ(ev.Count(), 0u);
  EXPECT_TRUE(ev.Empty());
  ev.Raise();
  ev.Clear();
  ev.Raise();
}

TEST(Event, EveryHandlerSeesTheSameArguments) {
  // Arguments are passed as lvalues, so a by-value handler can't move them away from the next one.
  Event<std::string> ev;
  std::vector<std::string> seen;
  ev.Subscribe([&](std::string s) { seen.push_back(std::move(s)); });
  ev.Subscribe([&](std::string s) { seen.push_back(std::move(s)); });
  ev.Raise("fuel");
  EXPECT_EQ(seen, (std::vector<std::string>{"fuel", "fuel"}));
}

TEST(Event, ReferenceArgumentsReachTheRaiser) {
  Event<int&> ev;
  ev.Subscribe([](int& v) { v += 1; });
  ev.Subscribe([](int& v) { v *= 10; });
  int value = 1;
  ev.Raise(value);
  EXPECT_EQ(value, 20);
}

TEST(Event, UnsubscribeRemovesOnlyThatHandler) {
  Event<> ev;
  std::string calls;
  const Subscription a = ev.Subscribe([&] { calls += 'a'; });
  const Subscription b = ev.Subscribe([&] { calls += 'b'; });
  const Subscription c = ev.Subscribe([&] { calls += 'c'; });
  EXPECT_TRUE(a && b && c);
  EXPECT_NE(a, b);
  EXPECT_TRUE(ev.Unsubscribe(b));
  EXPECT_EQ(ev.Count(), 2u);
  ev.Raise();
  EXPECT_EQ(calls, "ac");
  // Twice is harmless; unknown and empty tokens are not found.
  EXPECT_FALSE(ev.Unsubscribe(b));
  EXPECT_FALSE(ev.Unsubscribe(Subscription{}));
  EXPECT_FALSE(ev.Unsubscribe(Subscription{999999999}));
  EXPECT_EQ(ev.Count(), 2u);
  EXPECT_TRUE(ev.Unsubscribe(a));
  EXPECT_TRUE(ev.Unsubscribe(c));
  EXPECT_EQ(ev.Count(), 0u);
  EXPECT_FALSE(ev.Unsubscribe(c));
}

TEST(Event, TokensDoNotCrossEvents) {
  Event<> first, second;
  int calls = 0;
  const Subscription s = first.Subscribe([&] { ++calls; });
  second.Subscribe([&] { ++calls; });
  EXPECT_FALSE(second.Unsubscribe(s));
  EXPECT_EQ(second.Count(), 1u);
  EXPECT_TRUE(first.Unsubscribe(s));
}

TEST(Event, SameHandlerTwiceIsTwoSubscriptions) {
  Event<> ev;
  int calls = 0;
  auto handler = [&] { ++calls; };
  const Subscription s1 = ev.Subscribe(handler);
  const Subscription s2 = ev.Subscribe(handler);
  ev.Raise();
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(ev.Unsubscribe(s1));
  ev.Raise();
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(ev.Unsubscribe(s2));
}

TEST(Event, EmptyHandlerIsNotSubscribed) {
  Event<int> ev;
  const Subscription s = ev.Subscribe(std::function<void(int)>{});
  EXPECT_FALSE(s.Valid());
  EXPECT_EQ(ev.Count(), 0u);
  ev.Raise(1);
}

TEST(Event, ClearRemovesEverything) {
  Event<> ev;
  int calls = 0;
  const Subscription s = ev.Subscribe([&] { ++calls; });
  ev.Subscribe([&] { ++calls; });
  ev.Clear();
  EXPECT_EQ(ev.Count(), 0u);
  ev.Raise();
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(ev.Unsubscribe(s));
  ev.Subscribe([&] { ++calls; });
  ev.Raise();
  EXPECT_EQ(calls, 1);
}

TEST(Event, UnsubscribeDuringRaiseAffectsOnlyTheNextRaise) {
  Event<> ev;
  std::string calls;
  Subscription self, later;
  // The first handler removes itself and a later handler.
  self = ev.Subscribe([&] {
    calls += 'a';
    EXPECT_TRUE(ev.Unsubscribe(self));
    EXPECT_TRUE(ev.Unsubscribe(later));
  });
  ev.Subscribe([&] { calls += 'b'; });
  later = ev.Subscribe([&] { calls += 'c'; });
  ev.Raise();
  EXPECT_EQ(calls, "abc");  // this raise runs over its snapshot
  EXPECT_EQ(ev.Count(), 1u);
  calls.clear();
  ev.Raise();
  EXPECT_EQ(calls, "b");
}

TEST(Event, HandlerMayDestroyItsOwnSubscriptionDuringRaise) {
  // The snapshot keeps the running handler alive while it unsubscribes itself.
  Event<> ev;
  int calls = 0;
  auto owner = std::make_unique<ScopedSubscription>();
  *owner = ev.SubscribeScoped([&, marker = std::make_shared<int>(42)] {
    ++calls;
    owner.reset();           // unsubscribes; our captures must still be valid
    EXPECT_EQ(*marker, 42);  // (ASan would flag a use after free here)
  });
  ev.Raise();
  ev.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ev.Count(), 0u);
}

TEST(Event, SubscribeDuringRaiseIsNotCalledInTheSameRaise) {
  Event<> ev;
  std::string calls;
  bool added = false;
  ev.Subscribe([&] {
    calls += 'a';
    if (!added) {
      added = true;
      ev.Subscribe([&] { calls += 'n'; });
    }
  });
  ev.Subscribe([&] { calls += 'b'; });
  ev.Raise();
  EXPECT_EQ(calls, "ab");
  EXPECT_EQ(ev.Count(), 3u);
  calls.clear();
  ev.Raise();
  EXPECT_EQ(calls, "abn");  // appended at the end, called from the next raise on
}

TEST(Event, ClearDuringRaiseFinishesTheRaise) {
  Event<> ev;
  std::string calls;
  ev.Subscribe([&] {
    calls += 'a';
    ev.Clear();
  });
  ev.Subscribe([&] { calls += 'b'; });
  ev.Raise();
  ev.Raise();
  EXPECT_EQ(calls, "ab");
}

TEST(Event, NestedRaiseUsesItsOwnSnapshot) {
  Event<int> ev;
  std::vector<int> calls;
  ev.Subscribe([&](int depth) {
    calls.push_back(depth);
    if (depth == 0) ev.Raise(1);
  });
  ev.Raise(0);
  EXPECT_EQ(calls, (std::vector<int>{0, 1}));
}

TEST(Event, ThrowingHandlerPropagatesToTheRaiser) {
  Event<int> ev;
  std::string calls;
  ev.Subscribe([&](int) { calls += 'a'; });
  ev.Subscribe([&](int v) {
    calls += 'b';
    if (v < 0) throw std::runtime_error("negative fuel");
  });
  ev.Subscribe([&](int) { calls += 'c'; });
  EXPECT_THROW(ev.Raise(-1), std::runtime_error);
  EXPECT_EQ(calls, "ab");  // the rest of that raise is skipped
  // The event is intact afterwards.
  EXPECT_EQ(ev.Count(), 3u);
  calls.clear();
  ev.Raise(1);
  EXPECT_EQ(calls, "abc");
}

TEST(ScopedSubscription, UnsubscribesWhenDestroyed) {
  Event<> ev;
  int calls = 0;
  {
    ScopedSubscription sub(ev, ev.Subscribe([&] { ++calls; }));
    EXPECT_TRUE(sub.Active());
    EXPECT_EQ(ev.Count(), 1u);
    ev.Raise();
  }
  EXPECT_EQ(ev.Count(), 0u);
  ev.Raise();
  EXPECT_EQ(calls, 1);
}

TEST(ScopedSubscription, ResetMoveAndRelease) {
  Event<int> ev;
  int sum = 0;
  ScopedSubscription a = ev.SubscribeScoped([&](int v) { sum += v; });
  ScopedSubscription b = ev.SubscribeScoped([&](int v) { sum += 10 * v; });
  EXPECT_EQ(ev.Count(), 2u);

  a.Reset();
  EXPECT_FALSE(a.Active());
  EXPECT_EQ(ev.Count(), 1u);
  a.Reset();  // harmless
  ev.Raise(1);
  EXPECT_EQ(sum, 10);

  // Moving transfers ownership; the moved-from object is empty.
  ScopedSubscription c(std::move(b));
  EXPECT_FALSE(b.Active());  // NOLINT(bugprone-use-after-move)
  EXPECT_TRUE(c.Active());
  b.Reset();
  EXPECT_EQ(ev.Count(), 1u);

  // Move-assigning over a live subscription unsubscribes the old one.
  ScopedSubscription d = ev.SubscribeScoped([&](int v) { sum += 100 * v; });
  EXPECT_EQ(ev.Count(), 2u);
  d = std::move(c);
  EXPECT_EQ(ev.Count(), 1u);
  sum = 0;
  ev.Raise(1);
  EXPECT_EQ(sum, 10);

  // Self-move keeps it.
  ScopedSubscription& alias = d;
  d = std::move(alias);
  EXPECT_TRUE(d.Active());
  EXPECT_EQ(ev.Count(), 1u);

  // Release hands back the token without unsubscribing.
  const Subscription token = d.Release();
  EXPECT_FALSE(d.Active());
  EXPECT_EQ(ev.Count(), 1u);
  EXPECT_TRUE(ev.Unsubscribe(token));

  // A token unsubscribed by hand makes the scoped destructor a no-op.
  ScopedSubscription e = ev.SubscribeScoped([](int) {});
  EXPECT_TRUE(ev.Unsubscribe(e.Token()));
  e.Reset();
  EXPECT_EQ(ev.Count(), 0u);

  ScopedSubscription empty = ev.SubscribeScoped(nullptr);
  EXPECT_FALSE(empty.Active());
}

TEST(ScopedSubscription, InAContainerOfComponents) {
  Event<> ev;
  int calls = 0;
  std::vector<ScopedSubscription> subs;
  for (int i = 0; i < 10; ++i) subs.push_back(ev.SubscribeScoped([&] { ++calls; }));
  EXPECT_EQ(ev.Count(), 10u);  // reallocation moved them without unsubscribing
  subs.erase(subs.begin(), subs.begin() + 4);
  EXPECT_EQ(ev.Count(), 6u);
  ev.Raise();
  EXPECT_EQ(calls, 6);
  subs.clear();
  EXPECT_EQ(ev.Count(), 0u);
}

// Four threads subscribe and unsubscribe while a fifth raises.
TEST(EventConcurrency, SubscribeUnsubscribeWhileRaising) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 300;
  Event<int> ev;

  // hits[t][i]: how often handler i of thread t ran.
  std::array<std::array<std::atomic<int>, kPerThread>, kThreads> hits{};
  std::atomic<bool> done{false};
  std::atomic<long> raises{0};
  std::atomic<int> order_errors{0};

  // Only the raiser runs handlers, so this is touched by one thread at a time.
  std::array<int, kThreads> last_in_raise{};

  std::thread raiser([&] {
    while (!done.load()) {
      last_in_raise.fill(-1);
      ev.Raise(1);
      raises.fetch_add(1);
    }
  });

  std::vector<std::vector<Subscription>> kept(kThreads);
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      std::vector<Subscription> mine;
      for (int i = 0; i < kPerThread; ++i) {
        mine.push_back(ev.Subscribe([&, t, i](int v) {
          hits[t][i].fetch_add(v);
          // Each thread's handlers are in its subscription order within a raise.
          if (i <= last_in_raise[t]) order_errors.fetch_add(1);
          last_in_raise[t] = i;
        }));
        // Unsubscribe every other one, some right away and some a little later.
        if (i % 2 == 1) {
          EXPECT_TRUE(ev.Unsubscribe(mine[i]));
          EXPECT_FALSE(ev.Unsubscribe(mine[i]));
        }
        if (i % 4 == 0 && i >= 8) {
          EXPECT_TRUE(ev.Unsubscribe(mine[i - 8]));
        }
      }
      for (int i = 0; i < kPerThread; ++i) {
        if (i % 2 == 0 && !(i % 4 == 0 && i + 8 < kPerThread)) kept[t].push_back(mine[i]);
      }
    });
  }
  for (std::thread& w : workers) w.join();
  done.store(true);
  raiser.join();

  int expected = 0;
  for (int i = 0; i < kPerThread; ++i) {
    if (i % 2 == 0 && !(i % 4 == 0 && i + 8 < kPerThread)) ++expected;
  }
  ASSERT_EQ(ev.Count(), size_t(kThreads * expected));  // no lost subscription or removal
  EXPECT_EQ(order_errors.load(), 0);
  EXPECT_GT(raises.load(), 0);

  // One more raise: exactly the kept handlers run, once each.
  std::array<std::array<int, kPerThread>, kThreads> before{};
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kPerThread; ++i) before[t][i] = hits[t][i].load();
  }
  last_in_raise.fill(-1);
  ev.Raise(1);
  int ran = 0;
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kPerThread; ++i) {
      const int delta = hits[t][i].load() - before[t][i];
      const bool is_kept = i % 2 == 0 && !(i % 4 == 0 && i + 8 < kPerThread);
      EXPECT_EQ(delta, is_kept ? 1 : 0) << "thread " << t << " handler " << i;
      ran += delta;
    }
  }
  EXPECT_EQ(ran, kThreads * expected);

  for (const auto& tokens : kept) {
    for (Subscription s : tokens) {
      EXPECT_TRUE(ev.Unsubscribe(s));
    }
  }
  EXPECT_EQ(ev.Count(), 0u);
}

// Random churn: the final count equals subscriptions minus successful removals.
TEST(EventConcurrency, RandomChurnKeepsAnExactCount) {
  constexpr int kThreads = 4;
  constexpr int kOps = 2000;
  Event<> ev;
  std::atomic<bool> done{false};
  std::atomic<long> calls{0};
  std::thread raiser([&] {
    while (!done.load()) ev.Raise();
  });
  std::atomic<long> net{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      unsigned state = 12345u + unsigned(t);
      std::vector<Subscription> live;
      for (int op = 0; op < kOps; ++op) {
        state = state * 1664525u + 1013904223u;
        if (live.empty() || (state >> 16) % 3 != 0) {
          live.push_back(ev.Subscribe([&] { calls.fetch_add(1, std::memory_order_relaxed); }));
          net.fetch_add(1);
        } else {
          const size_t k = (state >> 8) % live.size();
          if (ev.Unsubscribe(live[k])) net.fetch_sub(1);
          live.erase(live.begin() + long(k));
        }
        ev.Count();
      }
    });
  }
  for (std::thread& w : workers) w.join();
  done.store(true);
  raiser.join();
  EXPECT_EQ(long(ev.Count()), net.load());
  EXPECT_GT(net.load(), 0);
}

// Components on other threads come and go (RAII) while a service raises.
TEST(EventConcurrency, ScopedSubscriptionsFromManyThreads) {
  Event<int> ev;
  std::atomic<bool> done{false};
  std::atomic<long> sum{0};
  std::thread raiser([&] {
    while (!done.load()) ev.Raise(1);
  });
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([&] {
      for (int round = 0; round < 200; ++round) {
        std::vector<ScopedSubscription> subs;
        for (int i = 0; i < 5; ++i) {
          subs.push_back(ev.SubscribeScoped([&](int v) { sum.fetch_add(v); }));
        }
      }
    });
  }
  for (std::thread& w : workers) w.join();
  done.store(true);
  raiser.join();
  EXPECT_EQ(ev.Count(), 0u);
}

}  // namespace
