#pragma once
// A small world for trigger tests: a receiver object whose MessageLog hears
// what its points send, and a player's car (tagged "Player", a body and a
// box) that tests put where they want it. Frames run at a fixed 1/60 s.

#include <gtest/gtest.h>

#include <string>

#include "message_log.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"

namespace missions_testing {

class TriggerWorld : public ::testing::Test {
 public:
  static constexpr double kDt = 1.0 / 60;
  static constexpr float kFrozen = 1e-9f;

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  void Seconds(double s) { Frames(static_cast<int>(s / kDt + 0.5)); }
  // Puts the object at x on the ground line and lets at least one physics step see it.
  void Drive(platform::GameObject* body, float x) {
    body->transform().SetPosition({x, 0, 0});
    Frames(2);
  }
  void Drive(float x) { Drive(car, x); }

  platform::GameObject* Car(const std::string& name, const std::string& tag, float x) {
    platform::GameObject* o = engine.CreateObject(name);
    o->SetTag(tag);
    o->transform().SetPosition({x, 0, 0});
    o->AddComponent<platform::RigidBody>();
    o->AddComponent<platform::BoxCollider>();
    return o;
  }
  platform::BoxCollider* Volume(platform::GameObject* o, float size = 2) {
    auto* box = o->AddComponent<platform::BoxCollider>();
    box->isTrigger = true;
    box->size = {size, size, size};
    return box;
  }

  platform::Engine engine;
  platform::GameObject* car = nullptr;
};

}  // namespace missions_testing
