/*
 * Moves the controller's top speed between a limp cap and a baseline taken once in OnCreated. Fuel
 * events and the check on enabling all end in ApplyState, and _isEmptyApplied records whether the
 * cap is in force.
 */
#include "fuel/car_fuel_enforcer.h"

#include <algorithm>

#include "fuel/fuel_service.h"

namespace game {

void CarFuelEnforcer::Describe(platform::TypeBuilder<CarFuelEnforcer>& t) {
  t.Setting("carController", &CarFuelEnforcer::carController);
  t.Setting("limpMaxSpeedKmh", &CarFuelEnforcer::limpMaxSpeedKmh);
  t.Readable("_isEmptyApplied", &CarFuelEnforcer::_isEmptyApplied);
  t.Readable("_baselineMaxSpeed", &CarFuelEnforcer::_baselineMaxSpeed);
  t.Message("ApplyState", &CarFuelEnforcer::ApplyState);
  t.Message("HandleEmpty", &CarFuelEnforcer::HandleEmpty);
  t.Message("HandleFuelChanged", &CarFuelEnforcer::HandleFuelChanged);
}

void CarFuelEnforcer::OnCreated() {
  if (!carController) carController = GetComponentInParent<platform::VehicleController>();
  if (carController) _baselineMaxSpeed = std::max(carController->TopSpeedKmh, kMinBaselineKmh);
}

void CarFuelEnforcer::OnEnabled() {
  emptySubscription_ = FuelService::OnEmpty.SubscribeScoped([this] { HandleEmpty(); });
  changedSubscription_ = FuelService::OnFuelChanged01.SubscribeScoped([this](float f01) { HandleFuelChanged(f01); });
  // Events tell only of later changes, so the present state is applied by hand. This also lifts a
  // cap left from before a disable if fuel came back meanwhile.
  ApplyState(FuelService::IsEmpty());
}

void CarFuelEnforcer::OnDisabled() {
  emptySubscription_.Reset();
  changedSubscription_.Reset();
}

void CarFuelEnforcer::ApplyState(bool empty) {
  platform::VehicleController* controller = carController.get();
  if (!controller) return;
  if (empty) {
    _isEmptyApplied = true;
    // Taking the smaller value means the cap never speeds a car up: with a limit of 10, 180
    // becomes 10 but 6 stays 6.
    controller->TopSpeedKmh = std::min(controller->TopSpeedKmh, limpMaxSpeedKmh);
    return;
  }
  if (controller->TopSpeedKmh < _baselineMaxSpeed) controller->TopSpeedKmh = _baselineMaxSpeed;
  _isEmptyApplied = false;
}

void CarFuelEnforcer::HandleEmpty() { ApplyState(true); }

void CarFuelEnforcer::HandleFuelChanged(float f01) {
  // The flag makes only the first positive report after a cap restore the speed; later ones leave
  // it alone.
  if (f01 > 0 && _isEmptyApplied) ApplyState(false);
}

}  // namespace game
