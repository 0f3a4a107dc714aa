// MpscQueue push and pop throughput: one thread alone, and four producers
// feeding one consumer. A mutex-guarded deque stands beside the second as the
// obvious alternative.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/services/mpsc_queue.h"

namespace {

// A queue is used only through Push and TryPop, so one template can time both queue types under
// contention. The single-threaded runs make both calls on the benchmark's own thread; the
// contended ones start their producers anew in each iteration. An item counts once, for its push
// and pop together.
constexpr int kProducers = 4;
constexpr int64_t kItemsPerProducer = 50'000;

void MpscPushPopSingleThread(benchmark::State& state) {
  platform::MpscQueue<int64_t> queue;
  int64_t value = 0;
  for (auto _ : state) {
    queue.Push(value++);
    benchmark::DoNotOptimize(queue.TryPop());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MpscPushPopSingleThread);

void MpscPushBurstThenDrain(benchmark::State& state) {
  const int64_t burst = state.range(0);
  platform::MpscQueue<int64_t> queue;
  for (auto _ : state) {
    // With an argument of 64 this is 64 pushes, then 65 TryPop calls, the last one coming back
    // empty to end the loop.
    for (int64_t i = 0; i < burst; ++i) queue.Push(i);
    while (auto value = queue.TryPop()) benchmark::DoNotOptimize(*value);
  }
  state.SetItemsProcessed(state.iterations() * burst);
}
BENCHMARK(MpscPushBurstThenDrain)->Arg(64)->Arg(4096);

// Each iteration: four threads push their share while this thread pops all.
template <typename Queue>
void FourProducersOneConsumer(benchmark::State& state) {
  for (auto _ : state) {
    Queue queue;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
      producers.emplace_back([&queue] {
        for (int64_t i = 0; i < kItemsPerProducer; ++i) queue.Push(i);
      });
    }
    int64_t popped = 0;
    // Counts to 4 * 50,000 = 200,000 instead of stopping at an empty queue, which may only mean
    // that the producers are behind.
    while (popped < kProducers * kItemsPerProducer) {
      if (auto value = queue.TryPop()) {
        benchmark::DoNotOptimize(*value);
        ++popped;
      }
    }
    // Joined before `queue` goes out of scope, since the producers hold a reference to it.
    for (std::thread& producer : producers) producer.join();
  }
  state.SetItemsProcessed(state.iterations() * kProducers * kItemsPerProducer);
}

class MutexDeque {
 public:
  void Push(int64_t value) {
    std::lock_guard lock(mutex_);
    items_.push_back(value);
  }
  // Tests and pops under one lock, and returns at once when empty instead of waiting.
  std::optional<int64_t> TryPop() {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return std::nullopt;
    int64_t value = items_.front();
    items_.pop_front();
    return value;
  }

 private:
  std::mutex mutex_;
  std::deque<int64_t> items_;
};

void MpscFourProducers(benchmark::State& state) { FourProducersOneConsumer<platform::MpscQueue<int64_t>>(state); }
// Wall time, because the default CPU time covers only the main thread and would miss the
// producers.
BENCHMARK(MpscFourProducers)->UseRealTime()->Unit(benchmark::kMillisecond);

void MutexDequeFourProducers(benchmark::State& state) { FourProducersOneConsumer<MutexDeque>(state); }
BENCHMARK(MutexDequeFourProducers)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
