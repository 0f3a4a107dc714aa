// The deferred-call host: Post from one and from four threads at once, and
// one frame's drain of 10,000 queued calls (the whole engine frame, with the
// host the only component).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "ads/ads_delay_host.h"
#include "platform/engine/engine.h"
#include "platform/core/log.h"

namespace {

constexpr int64_t kPostsPerThread = 100'000;
constexpr double kFrame = 1.0 / 60;

struct HostEngine {
  HostEngine() {
    platform::Log::SetEcho(false);
    game::AdsDelayHost::Boot(engine);
  }
  game::AdsDelayHost& host() { return *game::AdsDelayHost::I(); }
  platform::Engine engine;
};

// Each iteration: `threads` threads post kPostsPerThread calls each; the
// drain that follows is not timed.
void PostFromThreads(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  HostEngine setup;
  game::AdsDelayHost& host = setup.host();
  int64_t ran = 0;
  for (auto _ : state) {
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t) {
      posters.emplace_back([&host, &ran] {
        for (int64_t i = 0; i < kPostsPerThread; ++i) host.Post([&ran] { ++ran; });
      });
    }
    for (std::thread& poster : posters) poster.join();
    state.PauseTiming();
    setup.engine.Frame(kFrame);
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(ran);
  state.SetItemsProcessed(state.iterations() * threads * kPostsPerThread);
}
BENCHMARK(PostFromThreads)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

void DrainInOneFrame(benchmark::State& state) {
  const int64_t queued = state.range(0);
  HostEngine setup;
  game::AdsDelayHost& host = setup.host();
  int64_t ran = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int64_t i = 0; i < queued; ++i) host.Post([&ran] { ++ran; });
    state.ResumeTiming();
    setup.engine.Frame(kFrame);
  }
  if (ran != state.iterations() * queued) state.SkipWithError("not every queued call ran");
  state.SetItemsProcessed(state.iterations() * queued);
}
BENCHMARK(DrainInOneFrame)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// Throughput with the main thread draining while 8 producers post: the host
// against a mutex-protected std::deque doing the same work. Each iteration
// ends when every posted call has run on the draining thread.
constexpr int kProducers = 8;
constexpr int64_t kPostsPerProducer = 50'000;

void HostEightProducersWhileDraining(benchmark::State& state) {
  HostEngine setup;
  game::AdsDelayHost& host = setup.host();
  for (auto _ : state) {
    int64_t ran = 0;
    std::vector<std::thread> posters;
    for (int t = 0; t < kProducers; ++t)
      posters.emplace_back([&host, &ran] {
        for (int64_t i = 0; i < kPostsPerProducer; ++i) host.Post([&ran] { ++ran; });
      });
    while (ran < kProducers * kPostsPerProducer) setup.engine.Frame(kFrame);
    for (std::thread& poster : posters) poster.join();
  }
  state.SetItemsProcessed(state.iterations() * kProducers * kPostsPerProducer);
}
BENCHMARK(HostEightProducersWhileDraining)->UseRealTime()->Unit(benchmark::kMillisecond);

void MutexDequeEightProducersWhileDraining(benchmark::State& state) {
  std::mutex mutex;
  std::deque<std::function<void()>> queue;
  for (auto _ : state) {
    int64_t ran = 0;
    std::vector<std::thread> posters;
    for (int t = 0; t < kProducers; ++t)
      posters.emplace_back([&, t] {
        (void)t;
        for (int64_t i = 0; i < kPostsPerProducer; ++i) {
          std::lock_guard lock(mutex);
          queue.emplace_back([&ran] { ++ran; });
        }
      });
    // The same drain rule as the host: take calls until the queue is empty.
    while (ran < kProducers * kPostsPerProducer) {
      for (;;) {
        std::function<void()> call;
        {
          std::lock_guard lock(mutex);
          if (queue.empty()) break;
          call = std::move(queue.front());
          queue.pop_front();
        }
        call();
      }
    }
    for (std::thread& poster : posters) poster.join();
  }
  state.SetItemsProcessed(state.iterations() * kProducers * kPostsPerProducer);
}
BENCHMARK(MutexDequeEightProducersWhileDraining)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
