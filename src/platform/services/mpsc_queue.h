#pragma once
// A queue with many producers and one consumer, built from one lane per
// producer so that producers do not fight over a shared end.
//
// - Push may be called from any number of threads at once. Each thread keeps
//   to one lane (a short-held lock and a growing buffer), so threads that
//   push at the same time touch different memory and never wait for each
//   other; only more than kLanes threads pushing at once share lanes. A push
//   allocates only when its lane's buffer grows.
// - The items of one producer come out in the order that producer pushed
//   them. The items of different producers come out in no set order
//   relative to each other.
// - TryPop, Empty and the destructor belong to one consumer thread at a time.
//   Handing the consumer role to another thread needs the caller's own
//   synchronisation (a join, a mutex, ...). The consumer takes a lane's whole
//   buffer at once and hands it an empty one with room, so a drain costs one
//   lock per lane rather than one per item.
// - An item pushed before TryPop begins is found by it; a consumer that pops
//   until empty also gets what is pushed while it pops.
// - Popped items are moved out and destroyed at once. The destructor frees
//   the items left; no push may still be running then.

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

template <typename T>
class MpscQueue {
 public:
  static constexpr std::size_t kLanes = 16;

  MpscQueue() = default;
  MpscQueue(const MpscQueue&) = delete;
  MpscQueue& operator=(const MpscQueue&) = delete;

  void Push(T value) {
    Lane& lane = lanes_[LaneOfThisThread()];
    std::lock_guard lock(lane.mutex);
    lane.items.emplace_back(std::move(value));
    lane.hasItems.store(true, std::memory_order_release);
  }

  // Moves the oldest item of a lane into `out`; false when there is none.
  bool TryPop(T& out) {
    std::optional<T> value = TryPop();
    if (!value) return false;
    out = std::move(*value);
    return true;
  }

  std::optional<T> TryPop() {
    if (next_ == batch_.size() && !TakeBatch()) return std::nullopt;
    std::optional<T> value = std::move(batch_[next_]);
    batch_[next_++].reset();
    return value;
  }

  // True when TryPop would find nothing right now.
  bool Empty() const {
    if (next_ < batch_.size()) return false;
    for (const Lane& lane : lanes_)
      if (lane.hasItems.load(std::memory_order_acquire)) return false;
    return true;
  }

 private:
  // Producers write their own lane; keep each on its own cache line.
  static constexpr std::size_t kCacheLine = 64;
  struct alignas(kCacheLine) Lane {
    std::mutex mutex;
    std::vector<std::optional<T>> items;
    // Set by every push, cleared when the consumer takes the items: lets the
    // consumer pass empty lanes without taking their locks.
    std::atomic<bool> hasItems{false};
  };

  // A thread keeps its lane for life, which is what keeps its items in order.
  static std::size_t LaneOfThisThread() {
    static std::atomic<std::size_t> threadsSeen{0};
    thread_local const std::size_t lane = threadsSeen.fetch_add(1, std::memory_order_relaxed) % kLanes;
    return lane;
  }

  // The next lane with items becomes the batch, in turn from the lane after
  // the one taken last, so a busy producer cannot starve the others.
  bool TakeBatch() {
    batch_.clear();
    next_ = 0;
    for (std::size_t step = 0; step < kLanes; ++step) {
      Lane& lane = lanes_[nextLane_];
      nextLane_ = (nextLane_ + 1) % kLanes;
      if (!lane.hasItems.load(std::memory_order_acquire)) continue;
      std::lock_guard lock(lane.mutex);
      lane.hasItems.store(false, std::memory_order_relaxed);
      if (lane.items.empty()) continue;
      batch_.swap(lane.items);
      return true;
    }
    return false;
  }

  std::array<Lane, kLanes> lanes_;
  // The consumer's side: the lane taken last, emptied item by item.
  alignas(kCacheLine) std::vector<std::optional<T>> batch_;
  std::size_t next_ = 0;
  std::size_t nextLane_ = 0;
};

}  // namespace platform
