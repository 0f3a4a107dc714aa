#pragma once
// The forecourt of a fuel station: a car that stands (or crawls) in its
// trigger volume is filled steadily, with a prompt and a progress bar, until
// the tank is full or the car drives off.
// - A car is any collider whose object or one of its parents carries a
//   VehicleController; other colliders are ignored.
// - Any collider of the car leaving the volume ends the fill and forgets the
//   car, even while other colliders of it are still inside; the next one to
//   enter starts again.
// - Filling runs at 1 / fullRefuelSeconds of a tank per second of scaled
//   time, in a routine that steps once a frame; with requireLowSpeedToStart
//   it stops as soon as the car is faster than startSpeedKmh, and the station
//   starts again once it has slowed down.
// - A fill ends in the frame it takes the tank to 0.9999 or more, whatever
//   the car's ticker drains meanwhile, and fills it completely (which
//   re-arms the warning and empty events); one stopped by the car leaving
//   keeps the level reached.
// - Once the tank has been full with the car inside (it came in full, or a
//   fill topped it up), no fill starts again until the car has left: a car
//   that rolls about the forecourt drains a hair below full every other
//   frame, and the prompt and bar would flicker with fills that start and
//   end at once.
// - Switching the station's object off ends its overlaps without leave
//   events and stops its routine, so the fill ends as if the car had left.

#include "platform/engine/behaviour.h"
#include "platform/core/fields.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

class FuelStationZone : public platform::Behaviour {
  KB_COMPONENT(FuelStationZone)
 public:
  static constexpr float kFullLevel = 0.9999f;
  static constexpr float kMinRefuelSeconds = 0.1f;
  static constexpr float kKmhPerMs = 3.6f;

  // Settings
  bool requireLowSpeedToStart = true;
  float startSpeedKmh = 5;      // 0 or more
  float fullRefuelSeconds = 6;  // 0.1 or more
  bool pauseDrainWhileRefueling = true;
  platform::Ref<platform::GameObject> promptPanel;
  platform::Ref<platform::Slider> localProgressBar;
  bool showSessionProgress = true;

  // State
  platform::RoutineHandle refuelCR;  // set exactly while a fill runs
  bool carInside = false;
  platform::Ref<platform::RigidBody> carRb;
  float sessionStartFuel01 = 0;
  float sessionTargetFuel01 = 1;
  bool fullWhileInside = false;  // the tank was full with the car inside

  static platform::VehicleController* ResolveCar(const platform::Collider& other);
  void TryStartRefuel();
  void StopRefuel();
  platform::Routine RefuelCoroutine();

  void OnCreated() override;
  void OnDisabled() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerLeave(platform::Collider& other) override;
  void OnFrame() override;

 private:
  bool CarTooFast() const;
  bool RefuelShouldEnd() const;
  void EndRefuel();
  void ShowFilling(bool shown);
  void ShowProgress();
};

}  // namespace game
