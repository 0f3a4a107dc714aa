// One engine frame (1/60 s) of a generated world of N cars with the props of
// a city around them, at a fixed density: about 2,000 cars over 400 m x 400 m,
// so the area grows with N. Every frame keeps all engine passes: physics
// steps, the cars' own driving and the visibility pass through a main camera.
//
// - cars: a dynamic body (no drag) with a solid box and a driver that holds
//   its speed along its heading while it turns, so it drives circles; a body
//   child with a renderer and two wheel children with renderers;
// - props: one small static box per four cars (lamps, signs, bins), each with
//   a renderer, and one large block per hundred cars (60 m to 90 m across,
//   more grid cells than an ordinary collider), like the city's blocks.
//
// Names, read by `make bench-report`:
//   BM_WorldFrame/N for N in 250, 500, 1000, 2000, 4000, 8000: counter
//   frame_us (one frame, microseconds) and perCar_ns. The growth per doubling
//   is frame_us(2N) / frame_us(N); the aim is at most 2.1 up to 8,000 and a
//   2,000-car frame under 1 ms. The label is a checksum of where everything
//   stands after the measured frames: a speed-up must leave it unchanged.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cmath>
#include <random>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "platform/engine/behaviour.h"

namespace {

using platform::BoxCollider;
using platform::GameObject;
using platform::Quat;
using platform::Renderer;
using platform::RigidBody;
using platform::Vec3;

constexpr double kFrame = 1.0 / 60;

// Keeps the car's speed along its heading; the body's spin turns it.
class CircleDriver : public platform::Behaviour {
  KB_COMPONENT_PLAIN(CircleDriver)
 public:
  float speed = 10;
  void OnPhysicsStep() override { body_->velocity = transform().forward() * speed; }
  void OnCreated() override { body_ = GetComponent<RigidBody>(); }

 private:
  RigidBody* body_ = nullptr;
};

class World {
 public:
  explicit World(int cars) : side_(400.0f * std::sqrt(static_cast<float>(cars) / 2000.0f)) {
    platform::Log::SetEcho(false);
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> across(-side_ / 2, side_ / 2), heading(0, 360), unit(0, 1);
    for (int i = 0; i < cars / 100; ++i) {
      const float width = 60 + 30 * unit(random);
      const float height = 8 + 12 * unit(random);
      Prop({across(random), height / 2, across(random)}, {width, height, width});
    }
    for (int i = 0; i < cars / 4; ++i) Prop({across(random), 2, across(random)}, {0.5f, 4, 0.5f});
    for (int i = 0; i < cars; ++i) {
      const Vec3 at{across(random), 0, across(random)};
      Car(at, heading(random), 0.1f + 0.2f * unit(random));
    }
    GameObject* camera = engine_.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetPositionAndRotation({0, 40, -side_ / 4}, Quat::Euler(35, 0, 0));
    camera->AddComponent<platform::Camera>()->farClip = 300;
    // The first step meets every initial overlap at once.
    for (int i = 0; i < 3; ++i) engine_.Frame(kFrame);
  }

  void Frame() { engine_.Frame(kFrame); }
  // Where the roots stand and how they are turned, folded into one number.
  double Checksum() const {
    double sum = 0;
    for (GameObject* root : engine_.roots()) {
      const Vec3 p = root->transform().position();
      sum += p.x * 1.0001 + p.z * 0.9999 + root->transform().rotation().y;
    }
    return sum;
  }

 private:
  void Prop(Vec3 at, Vec3 size) {
    GameObject* prop = engine_.CreateObject("Prop");
    prop->transform().SetPosition(at);
    prop->AddComponent<BoxCollider>()->size = size;
    prop->AddComponent<Renderer>()->size = size;
  }

  void Car(Vec3 at, float headingDegrees, float turnRate) {
    GameObject* root = engine_.CreateObject("Car");
    root->transform().SetPositionAndRotation(at, Quat::Euler(0, headingDegrees, 0));
    auto* body = root->AddComponent<RigidBody>();
    body->drag = 0;
    body->angularVelocity = {0, turnRate, 0};
    auto* box = root->AddComponent<BoxCollider>();
    box->center = {0, 0.75f, 0};
    box->size = {2, 1.5f, 4.2f};
    root->AddComponent<CircleDriver>();
    GameObject* shell = engine_.CreateObject("Body", root);
    shell->transform().SetLocalPosition({0, 0.75f, 0});
    shell->AddComponent<Renderer>()->size = {2, 1.5f, 4.2f};
    for (float z : {1.3f, -1.3f}) {
      GameObject* wheels = engine_.CreateObject("Wheels", shell);
      wheels->transform().SetLocalPosition({0, -0.4f, z});
      wheels->AddComponent<Renderer>()->size = {2.1f, 0.7f, 0.7f};
    }
  }

  platform::Engine engine_;
  float side_;
};

void BM_WorldFrame(benchmark::State& state) {
  const auto cars = static_cast<int>(state.range(0));
  World world(cars);
  double spent = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    world.Frame();
    spent += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  }
  const double frame = spent / static_cast<double>(state.iterations());
  state.counters["frame_us"] = frame;
  state.counters["perCar_ns"] = frame * 1000 / cars;
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", world.Checksum());
  state.SetLabel(text);
}

// A fixed number of frames, so that every run measures the same stretch of
// the world's life (cars bunch up as they meet).
BENCHMARK(BM_WorldFrame)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
