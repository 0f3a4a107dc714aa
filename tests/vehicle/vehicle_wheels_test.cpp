#include "platform/vehicle/vehicle_wheels.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {

using platform::GameObject;
using platform::Quat;
using platform::Vec3;

// A car rolling at a set speed: its wheels turn by the distance over their
// radius, backwards in reverse, and the steered ones also point where it steers.
TEST(VehicleWheels, TurnByTheDistanceRolledAndTheFrontOnesWithTheSteering) {
  platform::Log::SetEcho(false);
  platform::Engine engine;
  GameObject* car = engine.CreateObject("Car");
  auto* controller = car->AddComponent<platform::VehicleController>();
  auto* body = car->AddComponent<platform::RigidBody>();
  GameObject* front = engine.CreateObject("Front");
  GameObject* rear = engine.CreateObject("Rear");
  front->transform().SetParent(&car->transform(), false);
  rear->transform().SetParent(&car->transform(), false);
  auto* wheels = car->AddComponent<platform::VehicleWheels>();
  wheels->wheels = {rear};
  wheels->steering = {front};
  wheels->radius = 0.5f;
  engine.Frame(0.02);

  body->drag = 0;
  body->velocity = {0, 0, 5};  // 5 m/s forwards: 10 radians a second
  controller->steerInput = 0.5f;
  controller->steerDegrees = 30;
  controller->readUserInput = false;  // no gas, no brake: the car rolls on
  const float before = wheels->spin();
  engine.Frame(0.05);
  const float turned = wheels->spin() - before;
  EXPECT_NEAR(turned, 0.05f * 10 * 57.29578f, 1.5f);
  EXPECT_TRUE(ApproxEqual(rear->transform().localRotation() * Vec3::Up(),
                          Quat::Euler(wheels->spin(), 0, 0) * Vec3::Up(), 1e-3f));
  // the steered wheel turned 15 degrees about its up axis besides
  const Vec3 axle = front->transform().localRotation() * Vec3::Right();
  EXPECT_NEAR(std::atan2(-axle.z, axle.x) * 57.29578f, 15, 0.5f);

  body->velocity = {0, 0, -5};
  const float ahead = wheels->spin();
  engine.Frame(0.05);
  EXPECT_NEAR(std::fmod(ahead - wheels->spin() + 360, 360.0f), 0.05f * 10 * 57.29578f, 1.5f) << "turns back when reversing";
}

}  // namespace
