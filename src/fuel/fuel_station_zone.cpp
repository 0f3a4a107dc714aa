/*
 * Fills the tank gradually while a car stands in the station's trigger volume. Entering starts the
 * fill, and OnFrame tries again while the car stays inside without one, for instance after it was
 * too fast. RefuelCoroutine adds fuel each frame and finishes through EndRefuel; leaving, or
 * switching the station's object off, cuts it short through StopRefuel. refuelCR admits one fill
 * at a time, and fullWhileInside blocks further fills until the car has left.
 */
#include "fuel/fuel_station_zone.h"

#include <algorithm>
#include <limits>

#include "fuel/fuel_service.h"
#include "platform/core/world.h"

namespace game {

namespace {

// Held while a fill is being started: its first step runs inside
// StartRoutine and may already end it (the car was too fast), leaving none.
constexpr platform::RoutineHandle kStartingRoutine{std::numeric_limits<uint64_t>::max()};
// Keeps the division in ShowProgress defined when a fill starts almost at its target.
constexpr float kMinSessionSpan = 0.0001f;

}  // namespace

void FuelStationZone::Describe(platform::TypeBuilder<FuelStationZone>& t) {
  t.Setting("requireLowSpeedToStart", &FuelStationZone::requireLowSpeedToStart);
  t.Setting("startSpeedKmh", &FuelStationZone::startSpeedKmh);
  t.Setting("fullRefuelSeconds", &FuelStationZone::fullRefuelSeconds);
  t.Setting("pauseDrainWhileRefueling", &FuelStationZone::pauseDrainWhileRefueling);
  t.Setting("promptPanel", &FuelStationZone::promptPanel);
  t.Setting("localProgressBar", &FuelStationZone::localProgressBar);
  t.Setting("showSessionProgress", &FuelStationZone::showSessionProgress);
  t.Readable("refuelCR", [](const FuelStationZone& z) { return static_cast<bool>(z.refuelCR); });
  t.Readable("carInside", &FuelStationZone::carInside);
  t.Readable("carRb", &FuelStationZone::carRb);
  t.Readable("sessionStartFuel01", &FuelStationZone::sessionStartFuel01);
  t.Readable("sessionTargetFuel01", &FuelStationZone::sessionTargetFuel01);
  t.Readable("fullWhileInside", &FuelStationZone::fullWhileInside);
  t.Message("TryStartRefuel", &FuelStationZone::TryStartRefuel);
  t.Message("StopRefuel", &FuelStationZone::StopRefuel);
}

platform::VehicleController* FuelStationZone::ResolveCar(const platform::Collider& other) {
  return other.gameObject().GetComponentInParent<platform::VehicleController>();
}

// ---- lifecycle and the trigger volume ------------------------------------------

void FuelStationZone::OnCreated() { ShowFilling(false); }

void FuelStationZone::OnDisabled() {
  if (gameObject().activeInHierarchy()) return;  // a disabled station's routine goes on
  if (refuelCR) StopRefuel();
  carInside = false;
  fullWhileInside = false;
}

void FuelStationZone::OnTriggerEnter(platform::Collider& other) {
  platform::VehicleController* car = ResolveCar(other);
  if (!car) return;
  carInside = true;
  // May find no body; CarTooFast then reports false and the car can fill at any speed.
  carRb = car->gameObject().GetComponentInParent<platform::RigidBody>();
  TryStartRefuel();
}

void FuelStationZone::OnTriggerLeave(platform::Collider& other) {
  if (!ResolveCar(other)) return;
  carInside = false;
  // Leaving lifts the block, so the next visit can fill again.
  fullWhileInside = false;
  StopRefuel();
}

void FuelStationZone::OnFrame() {
  if (!carInside || refuelCR) return;
  // Tested before starting, so a fast car inside does not begin a fill in every frame only to have
  // its first step end it.
  if (CarTooFast()) return;
  TryStartRefuel();
}

// ---- filling -------------------------------------------------------------------

bool FuelStationZone::CarTooFast() const {
  const platform::RigidBody* body = carRb.get();
  // A negative limit counts as 0, and the comparison is strict: a car standing still always
  // passes, and so does one exactly at the limit.
  return requireLowSpeedToStart && body && body->velocity.Length() * kKmhPerMs > std::max(startSpeedKmh, 0.0f);
}

void FuelStationZone::TryStartRefuel() {
  if (!carInside || refuelCR) return;
  // A car that is already full is marked as served. Without the mark, the first bit of fuel burnt
  // inside the zone would start a new fill, over and over.
  if (FuelService::Fuel01() >= kFullLevel) fullWhileInside = true;
  if (fullWhileInside) return;
  refuelCR = kStartingRoutine;
  const platform::RoutineHandle started = StartRoutine(RefuelCoroutine());
  // A first step that ended the fill has already set the handle to none; storing the started one
  // would then block each later start.
  if (refuelCR == kStartingRoutine) refuelCR = started;
}

platform::Routine FuelStationZone::RefuelCoroutine() {
  ShowFilling(true);
  if (platform::Slider* bar = localProgressBar.get()) bar->SetValue(0);
  sessionStartFuel01 = FuelService::Fuel01();
  sessionTargetFuel01 = 1;
  if (pauseDrainWhileRefueling) FuelService::SetDraining(false);
  // The share of a tank added per second: a fullRefuelSeconds of 5 gives 0.2, so a frame of 0.02 s
  // adds 0.004. The lower bound keeps a setting of 0 from dividing by zero.
  const float rate = 1 / std::max(fullRefuelSeconds, kMinRefuelSeconds);
  // Tested again after each wait, because the car may have left, sped up or been filled by
  // something else since the last frame.
  while (!RefuelShouldEnd()) {
    FuelService::AddFuel01(rate * world().time().deltaTime());
    // Drawn before the full test, so the bar also shows the last portion.
    ShowProgress();
    // Reaching the end level ends the fill at once: below some 56 frames a
    // second the car's ticker drains more than what is left to that level in
    // a frame, and would keep the tank under it at every end test.
    if (FuelService::Fuel01() >= kFullLevel) break;
    co_await platform::NextFrame();
  }
  EndRefuel();
}

bool FuelStationZone::RefuelShouldEnd() const {
  return !carInside || FuelService::Fuel01() >= kFullLevel || CarTooFast();
}

void FuelStationZone::EndRefuel() {
  // A fill that got close enough is rounded up to a full tank. One ended by speed keeps just what
  // it has added, and without the mark it can go on once the car slows down.
  if (FuelService::Fuel01() >= kFullLevel) {
    FuelService::RefuelFull();
    fullWhileInside = carInside;
  }
  if (pauseDrainWhileRefueling) FuelService::SetDraining(true);
  ShowFilling(false);
  // Cleared last: until then TryStartRefuel refuses, so nothing called during the clean-up can
  // begin a second fill.
  refuelCR = {};
}

void FuelStationZone::StopRefuel() {
  // A stopped routine does not get to EndRefuel, so its clean-up is repeated here. The fuel added
  // so far stays, with no rounding up to full.
  if (refuelCR) StopRoutine(refuelCR);
  refuelCR = {};
  if (pauseDrainWhileRefueling) FuelService::SetDraining(true);
  ShowFilling(false);
}

void FuelStationZone::ShowFilling(bool shown) {
  if (platform::GameObject* prompt = promptPanel.get()) prompt->SetActive(shown);
  if (platform::Slider* bar = localProgressBar.get()) bar->gameObject().SetActive(shown);
}

void FuelStationZone::ShowProgress() {
  platform::Slider* bar = localProgressBar.get();
  if (!bar) return;
  if (!showSessionProgress) {
    // In this mode the bar shows the whole tank: a fill that began at 0.4 and has reached 0.7
    // shows 0.7.
    bar->SetValue(FuelService::Fuel01());
    return;
  }
  const float span = std::max(sessionTargetFuel01 - sessionStartFuel01, kMinSessionSpan);
  // Shows the share of this fill that is done: from 0.4 to a target of 1, a level of 0.7 gives 0.3
  // / 0.6 = 0.5. The clamp holds the bar at 0 if the level drops below where the fill began.
  bar->SetValue(std::clamp((FuelService::Fuel01() - sessionStartFuel01) / span, 0.0f, 1.0f));
}

}  // namespace game
