/*
 * Checks the queue on one thread first, where order, emptiness and item lifetime can be asserted
 * exactly, and then with eight producers against one consumer. Two of the lifetime tests rest on
 * the static counter in Tracked and set it to zero before they make a queue. The concurrent test
 * has no fixed interleaving to compare with, so it tags items with producer and sequence and
 * checks the order within each producer's run.
 */
#include "platform/services/mpsc_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <latch>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::MpscQueue;

TEST(MpscQueueSingleThread, PopsInPushOrder) {
  MpscQueue<int> queue;
  EXPECT_TRUE(queue.Empty());
  for (int i = 0; i < 5; ++i) queue.Push(i);
  EXPECT_FALSE(queue.Empty());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(queue.TryPop(), i);
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(queue.TryPop(), std::nullopt);
}

TEST(MpscQueueSingleThread, StaysInOrderWhenPushesAndPopsInterleave) {
  MpscQueue<int> queue;
  std::vector<int> popped;
  int next = 0;
  for (int round = 1; round <= 4; ++round) {
    // The rounds push 1, 2, 3 and 4 items and pop one each, so 0 to 3 leave here while the queue
    // grows; the remaining six, 4 to 9, come out in the drain below.
    for (int i = 0; i < round; ++i) queue.Push(next++);
    int value = 0;
    ASSERT_TRUE(queue.TryPop(value));
    popped.push_back(value);
  }
  int value = 0;
  while (queue.TryPop(value)) popped.push_back(value);
  EXPECT_FALSE(queue.TryPop(value));
  EXPECT_EQ(popped, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(MpscQueueSingleThread, CarriesMoveOnlyItems) {
  MpscQueue<std::unique_ptr<std::string>> queue;
  queue.Push(std::make_unique<std::string>("first"));
  queue.Push(std::make_unique<std::string>("second"));
  std::unique_ptr<std::string> out;
  ASSERT_TRUE(queue.TryPop(out));
  EXPECT_EQ(*out, "first");
  ASSERT_TRUE(queue.TryPop(out));
  EXPECT_EQ(*out, "second");
}

// Counts the instances alive, so that a lost or doubly destroyed item shows
// even without a leak checker.
class Tracked {
 public:
  static inline int alive = 0;
  Tracked() { ++alive; }
  // Copies and moves count up as well, since a moved-from object is still destroyed and counts
  // down; assignment creates no object and leaves the count alone.
  Tracked(const Tracked&) { ++alive; }
  Tracked(Tracked&&) noexcept { ++alive; }
  Tracked& operator=(const Tracked&) = default;
  Tracked& operator=(Tracked&&) noexcept = default;
  ~Tracked() { --alive; }
};

TEST(MpscQueueLifetime, DestructionFreesItemsLeft) {
  Tracked::alive = 0;
  {
    MpscQueue<Tracked> queue;
    for (int i = 0; i < 10; ++i) queue.Push(Tracked{});
    Tracked out;
    ASSERT_TRUE(queue.TryPop(out));
    ASSERT_TRUE(queue.TryPop(out));
    EXPECT_EQ(Tracked::alive, 9);  // eight queued, one held here
  }
  EXPECT_EQ(Tracked::alive, 0);
}

TEST(MpscQueueLifetime, PoppedItemIsNotKeptByTheQueue) {
  Tracked::alive = 0;
  MpscQueue<Tracked> queue;
  queue.Push(Tracked{});
  // The returned optional dies at the end of this statement, so an instance still alive on the
  // next line could only be one the queue kept.
  EXPECT_TRUE(queue.TryPop().has_value());
  EXPECT_EQ(Tracked::alive, 0);
}

TEST(MpscQueueLifetime, DestructionFreesHeapItemsLeft) {
  // Strings past the small-string buffer, so a leak shows under the leak checker.
  MpscQueue<std::string> queue;
  for (int i = 0; i < 100; ++i) queue.Push(std::string(64, static_cast<char>('a' + i % 26)));
  EXPECT_EQ(queue.TryPop(), std::string(64, 'a'));
}

struct Tagged {
  uint32_t producer;
  uint32_t sequence;
};

TEST(MpscQueueConcurrent, EveryItemArrivesOnceInEachProducersOrder) {
  constexpr uint32_t kProducers = 8;
  constexpr uint32_t kItemsEach = 100'000;
  constexpr uint64_t kTotal = uint64_t{kProducers} * kItemsEach;

  MpscQueue<Tagged> queue;
  // One more than the producers because the consuming thread arrives too: nobody pushes before all
  // nine are ready, which makes the pushes overlap.
  std::latch start(kProducers + 1);
  std::vector<std::thread> producers;
  for (uint32_t p = 0; p < kProducers; ++p) {
    producers.emplace_back([&queue, &start, p] {
      start.arrive_and_wait();
      for (uint32_t i = 0; i < kItemsEach; ++i) queue.Push({p, i});
    });
  }

  // The next sequence number expected from each producer: a lost, doubled or
  // reordered item breaks the run of its producer.
  std::vector<uint32_t> expected(kProducers, 0);
  uint64_t received = 0;
  uint64_t misordered = 0;
  // A lost item would keep received below the total for good; the deadline turns that endless loop
  // into a failed expectation.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  start.arrive_and_wait();
  while (received < kTotal && std::chrono::steady_clock::now() < deadline) {
    Tagged item{};
    if (!queue.TryPop(item)) {
      std::this_thread::yield();
      continue;
    }
    ++received;
    // The range check comes first because it guards the index. A wrong item does not advance the
    // expected number, so if sequence 5 were lost, 6 and all later items of that producer would
    // count as misordered.
    if (item.producer >= kProducers || item.sequence != expected[item.producer]) {
      ++misordered;
      continue;
    }
    ++expected[item.producer];
  }
  for (std::thread& producer : producers) producer.join();

  EXPECT_EQ(received, kTotal);
  EXPECT_EQ(misordered, 0u);
  for (uint32_t p = 0; p < kProducers; ++p) EXPECT_EQ(expected[p], kItemsEach) << "producer " << p;
  EXPECT_TRUE(queue.Empty());
}

}  // namespace
