/*
 * Decides which ticker may drain the shared tank and lets that one do it frame by frame. The role
 * is held in the static _active: enabling a ticker claims it, disabling gives it up, and an idle
 * ticker's OnFrame picks it up when it falls free. The holder first sets the drain flag, then
 * ticks the service.
 */
#include "fuel/car_fuel_ticker.h"

#include <algorithm>

#include "fuel/fuel_service.h"
#include "platform/core/world.h"

namespace game {

platform::Ref<CarFuelTicker> CarFuelTicker::_active;

void CarFuelTicker::Describe(platform::TypeBuilder<CarFuelTicker>& t) {
  t.Setting("isPlayerCar", &CarFuelTicker::isPlayerCar);
  t.Setting("requireMoving", &CarFuelTicker::requireMoving);
  t.Setting("minSpeedKmh", &CarFuelTicker::minSpeedKmh);
  t.Setting("carRigidbody", &CarFuelTicker::carRigidbody);
  t.Readable("_active", [](const CarFuelTicker&) {
    CarFuelTicker* active = Active();
    return active ? &active->gameObject() : nullptr;
  });
  t.Readable("isActive", [](const CarFuelTicker& ticker) { return Active() == &ticker; });
  t.Readable("CurrentSpeedKmh", [](const CarFuelTicker& ticker) { return ticker.CurrentSpeedKmh(); });
  t.Message("TryBecomeActive", &CarFuelTicker::TryBecomeActive);
}

void CarFuelTicker::OnCreated() {
  FuelService::EnsureInit();
  if (!carRigidbody) carRigidbody = GetComponentInParent<platform::RigidBody>();
}

void CarFuelTicker::OnEnabled() { TryBecomeActive(); }

void CarFuelTicker::OnDisabled() {
  if (Active() == this) _active.reset();
  // The active ticker sets the flag again on its next frame.
  FuelService::SetDraining(false);
}

void CarFuelTicker::TryBecomeActive() {
  CarFuelTicker* active = Active();
  // Between two of the same kind the first keeps the role: a second player car changes nothing
  // while the first one is active.
  if (!active || (!active->isPlayerCar && isPlayerCar)) _active = this;
}

float CarFuelTicker::CurrentSpeedKmh() const {
  const platform::RigidBody* body = carRigidbody.get();
  // Without a body the speed is 0, so a ticker with requireMoving and a minSpeedKmh of 1 does not
  // drain.
  return body ? body->velocity.Length() * kKmhPerMs : 0;
}

void CarFuelTicker::OnFrame() {
  CarFuelTicker* active = Active();
  if (active == this) {
    // A negative minimum counts as 0, which a standing car also meets.
    const bool drain = !requireMoving || CurrentSpeedKmh() >= std::max(minSpeedKmh, 0.0f);
    FuelService::SetDraining(drain);
    if (drain) FuelService::Tick(world().time().deltaTime());
  } else if (!active) {
    TryBecomeActive();
  }
}

}  // namespace game
