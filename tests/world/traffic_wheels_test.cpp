/*
 * Checks when a traffic car's wheels turn by comparing their local rotations before and after a
 * run of frames. The body's visibility sets the rotate flag, but a car stopped for the player
 * keeps its wheels still even with that flag set. How far they turn depends on game time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "traffic_fixture.h"
#include "platform/core/world.h"

namespace {

using platform::Quat;
using platform::Vec3;
using traffic_testing::TrafficCar;
using traffic_testing::TrafficWorld;

using TrafficWheelsTest = TrafficWorld;

TEST_F(TrafficWheelsTest, WheelsSpinOnlyWhileTheBodyIsOnScreenAndTheCarDrives) {
  struct Case {
    std::string name;
    std::function<void(TrafficCar&)> arrange;
    bool spins;
  };
  const std::vector<Case> cases = {
      {"on screen", [](TrafficCar& car) { car.renderer->ForceVisibility(true); }, true},
      {"off screen", [](TrafficCar& car) { car.renderer->ForceVisibility(false); }, false},
      {"no camera looks", [](TrafficCar&) {}, false},
      {"on screen, stopped for the player",
       [this](TrafficCar& car) {
         car.renderer->ForceVisibility(true);
         // The zone spans 2 to 6 m ahead of the car's centre, so a rear at 5.5 m is inside it.
         Player(car.x() + 5.5f, car.root->transform().position().z);  // already in its zone
       },
       false},
  };
  float lane = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrafficCar car = Car("Traffic", 0, lane);
    // Cars of earlier cases stay in the world; separate lanes keep them out of each other's zones.
    lane += 20;
    c.arrange(car);
    Frames(2);  // the car sees its renderer's state and, if it must, stops
    const Quat front = car.frontWheels->transform().localRotation();
    const Quat rear = car.rearWheels->transform().localRotation();
    Frames(30);
    const float degrees = 30 * static_cast<float>(kDt) * car.wheels->speed * game::TrafficWheels::kDegreesPerSpeed;
    const Quat spun = Quat::AngleAxis(c.spins ? degrees : 0, car.wheels->wheelDirection);
    // The flag follows visibility alone, so the stopped car has it set too. The expected value is
    // read from the case's name, so renaming a case can change it.
    EXPECT_EQ(car.wheels->rotate, c.name.starts_with("on screen"));
    EXPECT_TRUE(platform::ApproxEqual(car.frontWheels->transform().localRotation(), front * spun, 0.1f));
    EXPECT_TRUE(platform::ApproxEqual(car.rearWheels->transform().localRotation(), rear * spun, 0.1f));
  }
}

TEST_F(TrafficWheelsTest, ACarOffScreenKeepsDrivingAndItsWheelsFollowTheView) {
  TrafficCar car = Car("Traffic", 0);
  car.renderer->ForceVisibility(false);
  Seconds(1);
  EXPECT_FALSE(car.wheels->rotate);
  EXPECT_NEAR(car.x(), 5, 0.15f);

  car.renderer->ForceVisibility(true);
  Frames(1);
  EXPECT_TRUE(car.wheels->rotate);
  car.renderer->ForceVisibility(false);
  Frames(1);
  EXPECT_FALSE(car.wheels->rotate);
}

TEST_F(TrafficWheelsTest, AFrozenGameHoldsTheWheels) {
  TrafficCar car = Car("Traffic", 0);
  car.renderer->ForceVisibility(true);
  Frames(2);
  engine.time().SetTimeScale(kFrozen);
  const Quat front = car.frontWheels->transform().localRotation();
  // At a scale of 1e-9, 60 frames advance game time by about a billionth of a second, far too
  // little to pass the tolerance.
  Frames(60);
  EXPECT_TRUE(platform::ApproxEqual(car.frontWheels->transform().localRotation(), front, 0.001f));
}

}  // namespace
