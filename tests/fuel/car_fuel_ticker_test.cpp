/*
 * Checks which ticker drains the shared tank and under what conditions. One ticker at a time holds
 * the static active role; it is claimed on enabling or in a later frame, and a player car
 * displaces one that is not. The tests run counted frames of fixed length and compare the level
 * before and after, so two tickers draining at once would show as a double loss.
 */
#include "fuel/car_fuel_ticker.h"

#include <gtest/gtest.h>

#include <string>

#include "fuel_fixture.h"
#include "platform/core/world.h"

namespace {

using fuel_testing::FuelEventLog;
using fuel_testing::FuelScene;
using fuel_testing::kFrame;
using game::CarFuelTicker;
using game::FuelService;

// The share of the tank one frame burns: 0.02 s of 180 s, about 0.00011.
constexpr float kPerFrame = static_cast<float>(kFrame) / FuelService::TOTAL_SECONDS;

class Ticker : public FuelScene {
 protected:
  // A car with a ticker, switched on; its ticker is created and enabled at once.
  CarFuelTicker* AddTicker(const std::string& name, bool isPlayerCar = true) {
    platform::GameObject* car = AddCar(name, {0, 0, 0});
    auto* ticker = car->AddComponent<CarFuelTicker>();
    // Has to be set before SetActive, since enabling already decides who gets the role.
    ticker->isPlayerCar = isPlayerCar;
    car->SetActive(true);
    return ticker;
  }
  float level() { return FuelService::Fuel01(); }
};

TEST_F(Ticker, TheFirstPlayerCarEnabledKeepsTheRoleAndTheOtherTakesOverWhenItIsDisabled) {
  CarFuelTicker* first = AddTicker("First");
  CarFuelTicker* second = AddTicker("Second");
  EXPECT_EQ(CarFuelTicker::Active(), first);
  Frames(10);
  EXPECT_FLOAT_EQ(level(), 1 - 10 * kPerFrame);

  // Giving up the role appoints no successor. The second ticker claims it in its own next frame,
  // and that frame burns nothing.
  first->SetEnabled(false);
  EXPECT_EQ(CarFuelTicker::Active(), nullptr);
  const float before = level();
  Frame();  // the second claims the role
  EXPECT_EQ(CarFuelTicker::Active(), second);
  EXPECT_EQ(level(), before);
  Frame();  // and drains from the frame after
  EXPECT_FLOAT_EQ(level(), before - kPerFrame);

  first->SetEnabled(true);  // a player car does not take over from another
  EXPECT_EQ(CarFuelTicker::Active(), second);
}

TEST_F(Ticker, APlayerCarTakesOverAtOnceFromOneThatIsNot) {
  CarFuelTicker* parked = AddTicker("Parked", false);
  EXPECT_EQ(CarFuelTicker::Active(), parked);
  CarFuelTicker* player = AddTicker("Player");
  EXPECT_EQ(CarFuelTicker::Active(), player);
  Frames(5);
  EXPECT_FLOAT_EQ(level(), 1 - 5 * kPerFrame);  // one ticker drains, not two
  AddTicker("AnotherParked", false);
  EXPECT_EQ(CarFuelTicker::Active(), player);
}

TEST_F(Ticker, ADestroyedCarIsNoLongerTheActiveOne) {
  CarFuelTicker* first = AddTicker("First");
  CarFuelTicker* second = AddTicker("Second");
  engine.Destroy(&first->gameObject());
  Frame();
  EXPECT_EQ(engine.FindByPath("/First"), nullptr);
  Frame();
  EXPECT_EQ(CarFuelTicker::Active(), second);
}

TEST_F(Ticker, WithRequireMovingOnlyACarAtTheThresholdOrFasterDrains) {
  CarFuelTicker* ticker = AddTicker("Car");
  ticker->requireMoving = true;
  ticker->minSpeedKmh = 3.6f;  // 1 m/s exactly
  platform::GameObject* car = &ticker->gameObject();
  struct Case {
    float kmh;
    bool drains;
  };
  for (const Case c : {Case{0, false}, Case{3.5f, false}, Case{3.6f, true}, Case{80, true}}) {
    // The flag starts as the opposite of what is expected, so a ticker that leaves it untouched
    // fails.
    FuelService::SetDraining(!c.drains);
    SetSpeedKmh(car, c.kmh);
    const float before = level();
    Frame();
    EXPECT_EQ(FuelService::IsDraining(), c.drains) << c.kmh;
    EXPECT_EQ(level() < before, c.drains) << c.kmh;
  }
}

TEST_F(Ticker, SpeedCountsAllThreeAxesOfTheBody) {
  CarFuelTicker* ticker = AddTicker("Car");
  // The length of (0, 3, 4) is 5 m/s, times 3.6 gives 18 km/h. Forward speed alone would give
  // 14.4.
  ticker->gameObject().GetComponent<platform::RigidBody>()->velocity = {0, 3, 4};
  EXPECT_FLOAT_EQ(ticker->CurrentSpeedKmh(), 18);
  ticker->carRigidbody = nullptr;
  EXPECT_EQ(ticker->CurrentSpeedKmh(), 0);
}

TEST_F(Ticker, TheBodyIsFoundOnTheNearestParentThatHasOne) {
  platform::GameObject* car = AddCar("Car", {0, 0, 0});
  platform::GameObject* child = engine.CreateObject("Fuel", car);
  auto* ticker = child->AddComponent<CarFuelTicker>();
  car->SetActive(true);
  EXPECT_EQ(ticker->carRigidbody.get(), car->GetComponent<platform::RigidBody>());
}

TEST_F(Ticker, NothingDrainsWhileTheGameIsFrozen) {
  AddTicker("Car");
  Frame();
  const float before = level();
  Freeze();
  // 3000 frames move the wall clock by 60 s, but at a time scale of 1e-9 game time gains only 6e-8
  // s.
  Frames(3000);
  EXPECT_EQ(level(), before);
  Unfreeze();
  Frame();
  EXPECT_FLOAT_EQ(level(), before - kPerFrame);
}

TEST_F(Ticker, DisablingATickerThatIsNotActiveStillClearsTheDrainFlagForTheRestOfTheFrame) {
  AddTicker("Driven");
  CarFuelTicker* other = AddTicker("Other");
  Frame();
  // The drain flag is shared, so switching off a bystander clears it too. The active ticker sets
  // it again in its next frame.
  other->SetEnabled(false);
  EXPECT_FALSE(FuelService::IsDraining());
  Frame();
  EXPECT_TRUE(FuelService::IsDraining());
}

TEST_F(Ticker, AFullTankLastsThreeMinutesOfDriving) {
  AddTicker("Car");
  FuelEventLog log;
  // 179.9 s and then 0.2 s more bracket the 180 s mark, which leaves 0.1 s on either side for
  // rounding in some 9000 small steps.
  FramesFor(179.9);
  EXPECT_FALSE(FuelService::IsEmpty());
  FramesFor(0.2);
  EXPECT_TRUE(FuelService::IsEmpty());
  FramesFor(10);
  EXPECT_EQ(log.Count("warn"), 1);
  EXPECT_EQ(log.Count("empty"), 1);
}

TEST_F(Ticker, CreatingATickerFillsTheTankOfAFreshRun) {
  FuelEventLog log;
  AddTicker("Car");
  EXPECT_EQ(log.Names(), std::vector<std::string>{"changed"});
  EXPECT_TRUE(FuelService::ReadableValue("_initialized")->AsBool());
}

}  // namespace
