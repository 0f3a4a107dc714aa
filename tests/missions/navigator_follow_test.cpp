// The navigation arrow of the mission scene rides above the car the player
// drives and points at the goal from wherever that car is.

#include <gtest/gtest.h>

#include "controls/follow_player_car.h"
#include "missions/mission_support.h"
#include "missions_scene.h"
#include "platform/core/world.h"

namespace {

using missions_testing::MissionsScene;
using platform::GameObject;
using platform::Vec3;

class ArrowAboveTheCar : public MissionsScene {
 protected:
  void SetUp() override {
    MissionsScene::SetUp();
    BuildMissionScene();
    navigator->AddComponent<game::FollowPlayerCar>();
    goal = engine.CreateObject("Goal");
    goal->transform().SetPosition({60, 0, 20});
    game::PointNavigator(game, goal);
    Frames(1);
  }
  Vec3 Arrow() const { return navigator->transform().position(); }
  Vec3 Above(const GameObject* body) const { return body->transform().position() + Vec3{0, 3, 0}; }
  // A car standing in the city that the player could be handed.
  GameObject* ParkedCar(Vec3 at) {
    GameObject* other = engine.CreateObject("Velmo");
    other->transform().SetPosition(at);
    other->AddComponent<platform::RigidBody>();
    other->AddComponent<platform::VehicleController>()->readUserInput = false;
    return other;
  }
  static void ReadUserInput(GameObject* body, bool read) {
    body->GetComponent<platform::VehicleController>()->readUserInput = read;
  }

  GameObject* goal = nullptr;
};

TEST_F(ArrowAboveTheCar, WhereverTheCarGoesTheArrowStandsAboveItPointingAtTheGoal) {
  EXPECT_TRUE(platform::ApproxEqual(Arrow(), {10, 3, 20}));
  car->transform().SetPosition({60, 0, -40});
  Frames(1);
  EXPECT_TRUE(platform::ApproxEqual(Arrow(), {60, 3, -40}));
  // Turning at 7 radians a second, it faces the goal well within a second.
  Seconds(1);
  EXPECT_TRUE(platform::ApproxEqual(navigator->transform().forward(), (Vec3{60, 0, 20} - Arrow()).Normalized()));
}

TEST_F(ArrowAboveTheCar, ACarHandedTheWheelTakesTheArrowAlongAndGivesItBack) {
  GameObject* found = ParkedCar({-30, 0, 70});
  Frames(1);
  EXPECT_TRUE(platform::ApproxEqual(Arrow(), Above(car)));
  ReadUserInput(car, false);
  ReadUserInput(found, true);
  Frames(1);
  EXPECT_TRUE(platform::ApproxEqual(Arrow(), Above(found)));
  found->transform().SetPosition({-30, 0, 90});
  Frames(1);
  EXPECT_TRUE(platform::ApproxEqual(Arrow(), {-30, 3, 90}));
  ReadUserInput(found, false);
  ReadUserInput(car, true);
  Frames(1);
  EXPECT_TRUE(platform::ApproxEqual(Arrow(), Above(car)));
}

TEST_F(ArrowAboveTheCar, WithNoCarDrivenTheArrowStaysWhereItIs) {
  ReadUserInput(car, false);
  car->transform().SetPosition({200, 0, 200});
  Frames(1);
  EXPECT_TRUE(platform::ApproxEqual(Arrow(), {10, 3, 20}));
}

}  // namespace
