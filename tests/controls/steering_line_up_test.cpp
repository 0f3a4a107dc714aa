// Steering that lines up, in the shipped free ride: at 60 km/h a tap of the
// steering key of 0.3 s moves the car over by about a lane and turns it by
// far less than a corner, so a player lines the car up with a goal by taps.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "game/boot.h"
#include "platform/data/prefs_store.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file.h"
#include "platform/physics/physics.h"
#include "platform/ui/input.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {

const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";
constexpr double kDt = 1.0 / 60;

TEST(SteeringLinesUp, ATapOfTheKeyAtSixtyMovesTheCarALaneOverAndTurnsItLittle) {
  platform::PrefsStore::SetCurrent(platform::PrefsStore::InMemory());
  platform::Engine engine;
  game::Boot(engine);
  platform::RegisterContentScenes(engine, platform::GameContent::Load(kContent));
  engine.LoadSceneNow("freeride");
  engine.Frame(kDt);
  platform::VehicleController* car = nullptr;
  for (platform::VehicleController* c : engine.FindObjectsOfType<platform::VehicleController>())
    if (c->readUserInput) car = c;
  ASSERT_NE(car, nullptr);
  platform::Transform& t = car->transform();
  const platform::Vec3 start = t.position(), heading = t.forward();
  car->body()->velocity = heading * (60 / 3.6f);
  engine.Frame(kDt);
  ASSERT_NEAR(car->speedKmh(), 60, 1);

  engine.input().SetKeyDown("Right");
  for (int i = 0; i < 18; ++i) engine.Frame(kDt);  // 0.3 s
  engine.input().SetKeyUp("Right");
  for (int i = 0; i < 42; ++i) engine.Frame(kDt);  // a second in all

  const platform::Vec3 moved = t.position() - start;
  const platform::Vec3 right = platform::Cross(platform::Vec3::Up(), heading);
  const float sideways = platform::Dot(moved, right);
  const float turned = std::acos(std::clamp(platform::Dot(t.forward(), heading), -1.0f, 1.0f)) * 57.29578f;
  EXPECT_GE(sideways, 2);
  EXPECT_LE(sideways, 4);
  EXPECT_LT(turned, 30);
  std::printf("a 0.3 s tap at 60 km/h: %.2f m sideways after a second, turned %.1f degrees\n", sideways, turned);
}

}  // namespace
