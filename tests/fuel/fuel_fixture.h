#pragma once
// Fuel tests start from a fresh process's tank, on a pinned wall clock that
// moves only when a test moves it, or by each frame's time as in the runner.
// Scene tests drive an engine with a fixed frame time of one physics step.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "fuel/fuel_service.h"
#include "platform/services/clock.h"
#include "platform/engine/engine.h"
#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle_controller.h"

namespace fuel_testing {

using game::FuelService;

constexpr double kFrame = 0.02;  // one physics step a frame
constexpr float kFrozen = 1e-9f;
// 2024-05-01 12:00:00 UTC.
inline const platform::Clock::TimePoint kStart{std::chrono::seconds(1714564800)};

struct FuelEvent {
  std::string name;  // "changed", "warn", "empty", "tick", "refilled"
  float value = 0;
};

// Every event of the fuel service, in the order raised.
class FuelEventLog {
 public:
  FuelEventLog() {
    Record(FuelService::OnFuelChanged01, "changed");
    Record(FuelService::OnWarn, "warn");
    Record(FuelService::OnEmpty, "empty");
    Record(FuelService::OnAutoRefillTick, "tick");
    Record(FuelService::OnAutoRefilled, "refilled");
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const FuelEvent& e : events) names.push_back(e.name);
    return names;
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const FuelEvent& e : events) n += e.name == name;
    return n;
  }
  void Clear() { events.clear(); }

  std::vector<FuelEvent> events;

 private:
  // The value is the event's argument, or 0 for one without.
  template <class... Args> void Record(platform::Event<Args...>& event, std::string name) {
    subs_.push_back(event.SubscribeScoped([this, name](Args... v) { events.push_back({name, (0.0f + ... + v)}); }));
  }

  std::vector<platform::ScopedSubscription> subs_;
};

class FuelTest : public ::testing::Test {
 protected:
  FuelTest() {
    platform::Log::SetEcho(false);
    FuelService::ResetToProcessStart();
    platform::Clock::Freeze(kStart);
  }
  ~FuelTest() override {
    FuelService::ResetToProcessStart();
    platform::Clock::UseSystem();
  }
  // A tank with this many seconds of driving left, its events spent or not
  // as a drive down to it would leave them.
  static void DriveDownTo(float secondsLeft) {
    FuelService::EnsureInit();
    // A second a tick, as a drive would, so the events fire on the way.
    while (!FuelService::IsEmpty() && FuelService::SecondsLeft() > secondsLeft + 1e-3f) {
      const float step = std::min(1.0f, FuelService::SecondsLeft() - secondsLeft);
      FuelService::Tick(secondsLeft > 0 ? step : 1.0f);
    }
  }
};

class FuelScene : public FuelTest {
 protected:
  // The wall clock moves by the frame's time, as in the runner.
  void Frame() {
    platform::Clock::Advance(kFrame);
    engine.Frame(kFrame);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void FramesFor(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
  void Freeze() { engine.time().SetTimeScale(kFrozen); }
  void Unfreeze() { engine.time().SetTimeScale(1); }

  // An inactive object, so that settings can be given before it is created.
  platform::GameObject* Inactive(const std::string& name, platform::GameObject* parent = nullptr) {
    platform::GameObject* o = engine.CreateObject(name, parent);
    o->SetActive(false);
    return o;
  }

  // A car the size of a box, tagged "Player": body, collider and drive
  // controller. A kinematic body keeps its place and whatever velocity a test
  // gives it, which is what stations and tickers read.
  platform::GameObject* AddCar(const std::string& name, platform::Vec3 at, bool kinematic = true) {
    platform::GameObject* car = Inactive(name);
    car->SetTag("Player");
    car->transform().SetPosition(at);
    auto* body = car->AddComponent<platform::RigidBody>();
    body->isKinematic = kinematic;
    car->AddComponent<platform::BoxCollider>()->size = {2, 1, 4};
    car->AddComponent<platform::VehicleController>();
    return car;
  }
  static void SetSpeedKmh(platform::GameObject* car, float kmh) {
    car->GetComponent<platform::RigidBody>()->velocity = car->transform().forward() * (kmh / 3.6f);
  }

  platform::Engine engine;
};

}  // namespace fuel_testing
