// Waiting routines against plain calls. Names read by the bench report:
// - BM_Resume10kDueRoutines: one frame in which 10,000 routines, each waiting
//   for the next frame, resume once and wait again (an engine with nothing
//   else to do, so the frame is the routines' pass);
// - BM_Call10kStdFunctions: the same 10,000 steps as std::function calls,
//   the baseline of the ratio;
// - BM_Resume10kTimedRoutines: the same routines waiting one frame's time
//   with Wait instead of NextFrame;
// - BM_Frame10kWaitingRoutines: a frame with 10,000 routines waiting a long
//   time and 100 due ones;
// - BM_StopRoutinesOf1kObjects: 1,000 objects with 10 routines each switched
//   off, one by one (what unloading a scene does).

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/behaviour.h"

namespace {

constexpr int kRoutines = 10000;
constexpr double kFrame = 1.0 / 60;

class Runner : public platform::Behaviour {
  KB_COMPONENT_PLAIN(Runner)
 public:
  int steps = 0;
  platform::Routine EveryFrame() {
    for (;;) {
      ++steps;
      co_await platform::NextFrame();
    }
  }
  platform::Routine EveryWait(double seconds) {
    for (;;) {
      ++steps;
      co_await platform::Wait(seconds);
    }
  }
};

struct RoutineEngine {
  RoutineEngine() { platform::Log::SetEcho(false); }
  platform::Engine engine;
  std::vector<Runner*> runners;
  // `perObject` routines on each of `objects` objects, one runner each.
  template <class Start> void Make(int objects, int perObject, Start start) {
    for (int i = 0; i < objects; ++i) {
      Runner* runner = engine.CreateObject("r")->AddComponent<Runner>();
      for (int j = 0; j < perObject; ++j) runner->StartRoutine(start(*runner));
      runners.push_back(runner);
    }
    engine.Frame(kFrame);
  }
};

void BM_Resume10kDueRoutines(benchmark::State& state) {
  RoutineEngine setup;
  setup.Make(kRoutines / 10, 10, [](Runner& r) { return r.EveryFrame(); });
  for (auto _ : state) setup.engine.Frame(kFrame);
  state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_Resume10kDueRoutines);

void BM_Call10kStdFunctions(benchmark::State& state) {
  std::vector<int> steps(kRoutines / 10);
  std::vector<std::function<void()>> calls;
  for (int i = 0; i < kRoutines; ++i) calls.emplace_back([&steps, i] { ++steps[i / 10]; });
  for (auto _ : state) {
    for (const auto& call : calls) call();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_Call10kStdFunctions);

void BM_Resume10kTimedRoutines(benchmark::State& state) {
  RoutineEngine setup;
  setup.Make(kRoutines / 10, 10, [](Runner& r) { return r.EveryWait(kFrame / 2); });
  for (auto _ : state) setup.engine.Frame(kFrame);
  state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_Resume10kTimedRoutines);

void BM_Frame10kWaitingRoutines(benchmark::State& state) {
  RoutineEngine setup;
  setup.Make(kRoutines / 10, 10, [](Runner& r) { return r.EveryWait(1e9); });
  setup.Make(10, 10, [](Runner& r) { return r.EveryFrame(); });
  for (auto _ : state) setup.engine.Frame(kFrame);
}
BENCHMARK(BM_Frame10kWaitingRoutines);

void BM_StopRoutinesOf1kObjects(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto setup = std::make_unique<RoutineEngine>();
    setup->Make(1000, 10, [](Runner& r) { return r.EveryWait(1e9); });
    state.ResumeTiming();
    for (Runner* r : setup->runners) r->gameObject().SetActive(false);
    state.PauseTiming();
    setup.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StopRoutinesOf1kObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
