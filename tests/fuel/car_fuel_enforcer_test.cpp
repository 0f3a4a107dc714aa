/*
 * Checks how an enforcer holds down a car's top speed while the shared tank is empty and gives it
 * back on a fill. The tests change the tank through the static fuel service and mostly read the
 * top speed right after, with no frame in between, so the enforcer has to react inside the service
 * call. The last test instead lets a ticker drain the tank and physics move the car.
 */
#include "fuel/car_fuel_enforcer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fuel/car_fuel_ticker.h"
#include "fuel_fixture.h"
#include "platform/core/world.h"

namespace {

using fuel_testing::FuelScene;
using game::CarFuelEnforcer;
using game::FuelService;
using platform::VehicleController;

class Enforcer : public FuelScene {
 protected:
  CarFuelEnforcer* AddEnforcedCar(float topSpeedKmh, bool kinematic = true) {
    platform::GameObject* car = AddCar("Car", {0, 0, 0}, kinematic);
    controller = car->GetComponent<VehicleController>();
    // Set before the car is switched on, because by the time SetActive returns the enforcer has
    // taken its baseline from this value.
    controller->TopSpeedKmh = topSpeedKmh;
    auto* enforcer = car->AddComponent<CarFuelEnforcer>();
    car->SetActive(true);
    return enforcer;
  }
  float topSpeed() const { return controller->TopSpeedKmh; }
  VehicleController* controller = nullptr;
};

TEST_F(Enforcer, AnEmptyTankCapsTheTopSpeedAndAnyFillLiftsTheCap) {
  struct Fill {
    const char* name;
    void (*fill)();
  };
  const Fill fills[] = {
      {"full refuel", [] { FuelService::RefuelFull(); }},
      {"station fill", [] { FuelService::AddFuel01(0.01f); }},
      {"automatic refill", [] { platform::Clock::Advance(300); FuelService::AutoRefillPing(); }},
  };
  CarFuelEnforcer* enforcer = AddEnforcedCar(120);
  EXPECT_EQ(enforcer->_baselineMaxSpeed, 120);
  EXPECT_FALSE(enforcer->_isEmptyApplied);
  for (const Fill& f : fills) {
    SCOPED_TRACE(f.name);
    DriveDownTo(0);
    EXPECT_EQ(topSpeed(), 10);
    EXPECT_TRUE(enforcer->_isEmptyApplied);
    f.fill();
    EXPECT_EQ(topSpeed(), 120);
    EXPECT_FALSE(enforcer->_isEmptyApplied);
    // The station fill of 0.01 leaves only about 1.8 s in the tank, so it is topped up for the
    // next round.
    FuelService::RefuelFull();
  }
}

TEST_F(Enforcer, TheNormalTopSpeedIsAtLeastOneKilometrePerHour) {
  // 0.5 becomes a baseline of 1. The cap of 10 lies above that, so running dry changes nothing.
  CarFuelEnforcer* enforcer = AddEnforcedCar(0.5f);
  EXPECT_EQ(enforcer->_baselineMaxSpeed, 1);
  EXPECT_EQ(topSpeed(), 1);  // enabling with fuel in the tank lifts it there
  DriveDownTo(0);
  EXPECT_EQ(topSpeed(), 1);  // the cap never raises a top speed
  FuelService::RefuelFull();
  EXPECT_EQ(topSpeed(), 1);
}

TEST_F(Enforcer, ATopSpeedRaisedAboveTheNormalOneIsLeftAlone) {
  AddEnforcedCar(120);
  DriveDownTo(0);
  controller->TopSpeedKmh = 200;  // boosted meanwhile
  FuelService::RefuelFull();
  EXPECT_EQ(topSpeed(), 200);
}

TEST_F(Enforcer, ACarSwitchedOnWhileTheTankIsEmptyStartsCapped) {
  DriveDownTo(0);
  AddEnforcedCar(120);
  EXPECT_EQ(topSpeed(), 10);
  FuelService::RefuelFull();
  EXPECT_EQ(topSpeed(), 120);
}

TEST_F(Enforcer, ADisabledEnforcerKeepsItsCapAndIgnoresTheTank) {
  CarFuelEnforcer* enforcer = AddEnforcedCar(120);
  DriveDownTo(0);
  enforcer->SetEnabled(false);
  EXPECT_EQ(topSpeed(), 10);
  FuelService::RefuelFull();
  EXPECT_EQ(topSpeed(), 10);
  // Enabling looks at the tank again. It is full by now, so the cap goes without a new fill.
  enforcer->SetEnabled(true);
  EXPECT_EQ(topSpeed(), 120);
  enforcer->SetEnabled(false);
  DriveDownTo(0);
  EXPECT_EQ(topSpeed(), 120);
}

TEST_F(Enforcer, TheControllerIsFoundOnTheNearestParentThatHasOne) {
  platform::GameObject* car = AddCar("Car", {0, 0, 0});
  auto* enforcer = engine.CreateObject("Fuel", car)->AddComponent<CarFuelEnforcer>();
  enforcer->limpMaxSpeedKmh = 15;
  car->SetActive(true);
  DriveDownTo(0);
  EXPECT_EQ(car->GetComponent<VehicleController>()->TopSpeedKmh, 15);
}

TEST_F(Enforcer, WithoutAControllerNothingHappens) {
  platform::GameObject* o = Inactive("Prop");
  auto* enforcer = o->AddComponent<CarFuelEnforcer>();
  o->SetActive(true);
  DriveDownTo(0);
  EXPECT_FALSE(enforcer->_isEmptyApplied);
}

// The whole chain on a driven car: the ticker runs the tank dry, the
// enforcer holds the car to 10 km/h, and a refuel lets it go again.
TEST_F(Enforcer, ACarThatRunsDryAt80CrawlsAt10UntilRefuelled) {
  AddEnforcedCar(120, false);
  controller->gameObject().AddComponent<game::CarFuelTicker>();
  FuelService::SetFuel01(1.0f / FuelService::TOTAL_SECONDS);  // a second of fuel left
  SetSpeedKmh(&controller->gameObject(), 80);
  controller->gasInput = 1;
  FramesFor(1.2);
  ASSERT_TRUE(FuelService::IsEmpty());
  EXPECT_EQ(topSpeed(), 10);
  // Ten seconds to slow down from 80 before the peak is taken over 100 frames, which is 2 s. The
  // lower bound of 9.5 shows that the car still drives at the cap and has not simply stopped.
  FramesFor(10);
  float fastest = 0;
  for (int i = 0; i < 100; ++i) {
    Frame();
    fastest = std::max(fastest, controller->speedKmh());
  }
  EXPECT_LE(fastest, 10.01f);
  EXPECT_GT(fastest, 9.5f);
  FuelService::RefuelFull();
  FramesFor(3);
  EXPECT_GT(controller->speedKmh(), 40);
}

}  // namespace
