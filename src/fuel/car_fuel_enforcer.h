#pragma once
// Holds the player's car to a crawl while the tank is empty: caps the drive
// controller's top speed at limpMaxSpeedKmh when the tank runs dry, and
// gives the normal top speed back as soon as fuel comes back. The car is
// never switched off.
// - The normal top speed is the controller's when the enforcer was created,
//   at least 1 km/h. A top speed that something else raised above it is left
//   alone when the cap is lifted.
// - Listens to the fuel service while enabled; a car enabled while the tank
//   is empty starts capped. The cap is not lifted on disable.

#include "platform/engine/behaviour.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

class CarFuelEnforcer : public platform::Behaviour {
  KB_COMPONENT(CarFuelEnforcer)
 public:
  static constexpr float kMinBaselineKmh = 1;

  // Settings
  platform::Ref<platform::VehicleController> carController;  // else looked up when created
  float limpMaxSpeedKmh = 10;

  // State
  bool _isEmptyApplied = false;
  float _baselineMaxSpeed = 0;

  void ApplyState(bool empty);
  void HandleEmpty();
  void HandleFuelChanged(float f01);

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  platform::ScopedSubscription emptySubscription_;
  platform::ScopedSubscription changedSubscription_;
};

}  // namespace game
