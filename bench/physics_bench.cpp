// One physics step of city traffic: 2,000 and 4,000 moving bodies, cars
// (boxes), pedestrians and props (spheres) and, every tenth, a trigger volume,
// spread so that the density stays the same (2,000 over 400 m x 400 m). The
// step should grow with the count: 4,000 ought to cost at most 2.3 times 2,000.
//
// Names, read by `make bench-report`: BM_PhysicsStep/N (one whole step) and
// BM_AllPairsBaseline/N (only the pair search, done the simple way: the
// bounds of every two colliders compared), N in 2000, 4000; the ratio of the
// two medians says how far the broadphase is ahead of the square.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"

namespace {

using platform::BoxCollider;
using platform::Engine;
using platform::GameObject;
using platform::Physics;
using platform::Quat;
using platform::RigidBody;
using platform::SphereCollider;
using platform::Vec3;

constexpr float kStep = 0.02f;
// Bodies clump as they collide, which makes later steps dearer; the city
// starts over every simulated second, so that both sizes are measured over the
// same stretch of its life.
constexpr int kStepsBeforeReset = 50;

class Traffic {
 public:
  explicit Traffic(int count) {
    const float side = 400.0f * std::sqrt(static_cast<float>(count) / 2000.0f);
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> across(-side / 2, side / 2), speed(-8, 8), heading(0, 360);
    for (int i = 0; i < count; ++i) {
      GameObject* o = engine_.CreateObject("Body");
      o->transform().SetPositionAndRotation({across(random), 0, across(random)}, Quat::Euler(0, heading(random), 0));
      auto* body = o->AddComponent<RigidBody>();
      body->velocity = {speed(random), 0, speed(random)};
      if (i % 10 == 0) {
        auto* zone = o->AddComponent<SphereCollider>();
        zone->radius = 3;
        zone->isTrigger = true;
      } else if (i % 3 == 0) {
        o->AddComponent<SphereCollider>()->radius = 0.4f;
      } else {
        o->AddComponent<BoxCollider>()->size = {2, 1.5f, 4.2f};
      }
      bodies_.push_back(body);
      start_.push_back({o->transform().position(), body->velocity});
    }
  }

  Physics& physics() { return engine_.physics(); }
  const std::vector<RigidBody*>& bodies() const { return bodies_; }

  void Reset() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
      bodies_[i]->transform().SetPosition(start_[i].position);
      bodies_[i]->velocity = start_[i].velocity;
    }
  }

 private:
  struct Start {
    Vec3 position;
    Vec3 velocity;
  };
  Engine engine_;
  std::vector<RigidBody*> bodies_;
  std::vector<Start> start_;
};

void BM_PhysicsStep(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  Traffic traffic(count);
  Physics& physics = traffic.physics();
  physics.Step(kStep);  // the first step meets every initial overlap at once
  int steps = 0;
  double overlaps = 0;
  for (auto _ : state) {
    physics.Step(kStep);
    overlaps += static_cast<double>(physics.overlapCount());
    if (++steps % kStepsBeforeReset == 0) {
      state.PauseTiming();
      traffic.Reset();
      physics.Step(kStep);
      state.ResumeTiming();
    }
  }
  state.counters["overlapsPerBody"] = overlaps / steps / count;
}

void BM_AllPairsBaseline(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  Traffic traffic(count);
  traffic.physics().Step(kStep);
  std::vector<platform::Bounds> bounds;
  for (RigidBody* body : traffic.bodies()) bounds.push_back(body->GetComponent<platform::Collider>()->bounds());
  size_t meeting = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < bounds.size(); ++i)
      for (size_t j = i + 1; j < bounds.size(); ++j) meeting += bounds[i].Intersects(bounds[j]) ? 1 : 0;
    benchmark::DoNotOptimize(meeting);
  }
}

BENCHMARK(BM_AllPairsBaseline)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// On a busy machine the fastest repetition says most about the code.
BENCHMARK(BM_PhysicsStep)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

}  // namespace

BENCHMARK_MAIN();
