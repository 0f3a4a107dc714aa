/*
 * Samples the player car's ground speed on a frame counter and redraws the needle every frame from
 * the latest sample, which currentSpeed carries from Measure to PointNeedle.
 */
#include "controls/speedometr.h"

#include "controls/cockpit_support.h"
#include "platform/core/fields.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/engine/engine.h"

namespace game {

void Speedometr::Describe(platform::TypeBuilder<Speedometr>& t) {
  t.Setting("currentSpeed", &Speedometr::currentSpeed);
  t.Setting("topSpeed", &Speedometr::topSpeed);
  t.Setting("minAnglePointer", &Speedometr::minAnglePointer);
  t.Setting("maxAnglePointer", &Speedometr::maxAnglePointer);
  t.Readable("image", &Speedometr::image);
  t.Readable("showSpeedCounter", &Speedometr::showSpeedCounter);
  t.Readable("car", &Speedometr::car);
}

void Speedometr::OnFirstFrame() {
  image = GetComponent<platform::SpriteRenderer>();
  platform::GameObject* playerCar = FindPlayerCar(engine());
  car = playerCar ? platform::Ref<platform::Transform>(&playerCar->transform(), playerCar->handle()) : nullptr;
}

void Speedometr::OnFrame() {
  // From 0 the counter reaches 1 and 2 without measuring, then 3 measures and resets it. Until
  // that first measurement the needle shows currentSpeed as it was set.
  if (++showSpeedCounter >= kFramesPerMeasurement) {
    showSpeedCounter = 0;
    Measure();
  }
  PointNeedle(transform(), currentSpeed, topSpeed, minAnglePointer, maxAnglePointer);
}

void Speedometr::Measure() {
  const platform::RigidBody* body = car ? car->gameObject().GetComponent<platform::RigidBody>() : nullptr;
  // Without a car or a body the last speed stays, so the needle holds its place instead of
  // dropping to zero.
  if (body) currentSpeed = platform::GroundSpeedKmh(*body, *car);
}

}  // namespace game
