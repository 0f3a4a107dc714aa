/*
 * Rolls and steers the wheel objects from the car's velocity in each late frame. All of them share
 * the one roll angle kept in spin_.
 */
#include "platform/vehicle/vehicle_wheels.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform {

void VehicleWheels::Describe(TypeBuilder<VehicleWheels>& t) {
  t.Setting("wheels", &VehicleWheels::wheels);
  t.Setting("steering", &VehicleWheels::steering);
  t.Setting("radius", &VehicleWheels::radius, Range::Above(0, 100));
  t.Readable("spin", [](const VehicleWheels& w) { return w.spin(); });
}

void VehicleWheels::OnLateFrame() {
  const auto* car = GetComponent<VehicleController>();
  const RigidBody* body = car ? car->body() : nullptr;
  if (!body) return;
  const float forward = Dot(body->velocity, transform().forward());
  // The lower limit keeps a radius of 0 from dividing by zero.
  const float turned = forward / std::max(radius, 1e-3f) * world().time().deltaTime() * mathf::kRad2Deg;
  spin_ = std::fmod(spin_ + turned, 360.0f);
  // fmod keeps the sign, so reversing from 10 by 30 degrees gives -20, stored as 340.
  if (spin_ < 0) spin_ += 360;
  const float steer = std::clamp(car->steerInput, -1.0f, 1.0f) * car->steerDegrees;
  for (const Ref<GameObject>& wheel : wheels)
    if (wheel) wheel->transform().SetLocalRotation(Quat::Euler(spin_, 0, 0));
  // Runs second, so a wheel in both lists ends up steered. The roll is applied first, then the
  // steering turns the rolling axle with it.
  for (const Ref<GameObject>& wheel : steering)
    if (wheel) wheel->transform().SetLocalRotation(Quat::Euler(0, steer, 0) * Quat::Euler(spin_, 0, 0));
}

}  // namespace platform
