// The cost of the engine's own machinery against hand-written code:
// - one frame of 10,000 behaviours with a trivial every-frame step, against a
//   loop calling the same step through a virtual call;
// - a named message to an object with 4 components, against 4 direct calls.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/behaviour.h"

namespace {

class Stepper : public platform::Behaviour {
  KB_COMPONENT(Stepper)
 public:
  int counter = 0;
  void OnFrame() override { ++counter; }
  void Bump(int by) { counter += by; }
};

void Stepper::Describe(platform::TypeBuilder<Stepper>& t) { t.Message<&Stepper::Bump>("Bump"); }

// The hand-written side: the same step through a virtual call.
struct Step {
  virtual ~Step() = default;
  virtual void OnFrame() = 0;
  virtual void Bump(int by) = 0;
};
struct PlainStepper final : Step {
  int counter = 0;
  void OnFrame() override { ++counter; }
  void Bump(int by) override { counter += by; }
};

constexpr int kBehaviours = 10000;

void BM_EngineFrame10kBehaviours(benchmark::State& state) {
  platform::Engine engine;
  platform::Log::SetEcho(false);
  for (int i = 0; i < kBehaviours / 10; ++i) {
    platform::GameObject* o = engine.CreateObject("o");
    for (int j = 0; j < 10; ++j) o->AddComponent<Stepper>();
  }
  engine.Frame(1.0 / 60);  // first frames out of the way
  for (auto _ : state) engine.Frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_EngineFrame10kBehaviours);

// The same 10,000 components, called by a plain loop: what is left is the
// engine's own cost per frame, not where the components sit in memory.
void BM_HandLoop10kVirtualCalls(benchmark::State& state) {
  platform::Engine engine;
  std::vector<platform::Component*> steps;
  for (int i = 0; i < kBehaviours / 10; ++i) {
    platform::GameObject* o = engine.CreateObject("o");
    for (int j = 0; j < 10; ++j) steps.push_back(o->AddComponent<Stepper>());
  }
  for (auto _ : state) {
    for (platform::Component* s : steps) s->OnFrame();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_HandLoop10kVirtualCalls);

// The same loop over small objects allocated on their own, for reference.
void BM_HandLoop10kSmallObjects(benchmark::State& state) {
  std::vector<std::unique_ptr<Step>> steps;
  for (int i = 0; i < kBehaviours; ++i) steps.push_back(std::make_unique<PlainStepper>());
  for (auto _ : state) {
    for (auto& s : steps) s->OnFrame();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_HandLoop10kSmallObjects);

void BM_NamedMessageTo4Components(benchmark::State& state) {
  platform::Engine engine;
  platform::GameObject* o = engine.CreateObject("o");
  for (int j = 0; j < 4; ++j) o->AddComponent<Stepper>();
  const platform::Value arg(1);
  static const platform::MessageName bump("Bump");
  for (auto _ : state) benchmark::DoNotOptimize(engine.SendMessage(*o, bump, arg));
}
BENCHMARK(BM_NamedMessageTo4Components);

// The same message by its text, looked up on every send.
void BM_NamedMessageByTextTo4Components(benchmark::State& state) {
  platform::Engine engine;
  platform::GameObject* o = engine.CreateObject("o");
  for (int j = 0; j < 4; ++j) o->AddComponent<Stepper>();
  const platform::Value arg(1);
  for (auto _ : state) benchmark::DoNotOptimize(engine.SendMessage(*o, "Bump", arg));
}
BENCHMARK(BM_NamedMessageByTextTo4Components);

void BM_Direct4VirtualCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<Step>> steps;
  for (int j = 0; j < 4; ++j) steps.push_back(std::make_unique<PlainStepper>());
  for (auto _ : state) {
    for (auto& s : steps) s->Bump(1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Direct4VirtualCalls);

}  // namespace

BENCHMARK_MAIN();
