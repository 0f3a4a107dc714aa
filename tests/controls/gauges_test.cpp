/*
 * Puts needle gauges on a small dashboard scene and checks how far the needle turns. A test builds
 * the scene with the needle switched off, adds a gauge to it, sets the gauge's fields and calls
 * Start, which runs the first frame. After that it sets the car's velocity or the gauge's rpm,
 * steps frames and compares the needle's local rotation with the angle it wants. The speedometer
 * measures on every third frame and Start uses up one of them, so the frame counts in its tests
 * matter. The rev counter follows its value on the next frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/speedometr.h"
#include "controls/tachometer_feed.h"
#include "controls/tachometr.h"
#include "platform/engine/engine.h"
#include "platform/core/log.h"
#include "platform/data/prefs_store.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scenes/game_controller.h"
#include "scenes/game_controller2.h"

namespace {

using platform::GameObject;
using platform::Quat;
using platform::Vec3;

constexpr double kDt = 1.0 / 60;
constexpr float kKmhPerMs = 3.6f;

// Chooses the controller on the main object, and with it the way a speedometer gets to its car.
enum class SceneKind { FreeRide, Missions };

// The player's car (a kinematic body keeps the velocity it is given), the
// scene's main object with the free-ride or the mission-scene controller,
// and a dial on a canvas with a needle that gets the gauges.
class Dashboard {
 public:
  explicit Dashboard(SceneKind kind = SceneKind::FreeRide) {
    platform::Log::SetEcho(false);
    // A new in-memory store for each dashboard keeps saved values of one case out of the next.
    platform::PrefsStore::SetCurrent(platform::PrefsStore::InMemory());
    car = engine.CreateObject("Car");
    body = car->AddComponent<platform::RigidBody>();
    body->isKinematic = true;
    controller = car->AddComponent<platform::VehicleController>();
    // With this heading, world x is forwards, z is sideways and y stays the car's up axis, which
    // the velocity cases below rely on.
    car->transform().SetEulerAngles({0, 90, 0});  // heading along world x

    GameObject* main = engine.CreateObject("Main");
    main->SetTag("MAIN");
    // The main object stays off until its controller is complete, so the mission controller
    // already has its car when it is switched on.
    main->SetActive(false);
    if (kind == SceneKind::FreeRide) {
      main->AddComponent<game::GameController2>();
    } else {
      // Only this controller is handed the car; the free-ride one gets no reference from the test.
      main->AddComponent<game::GameController>()->cars.emplace_back(car);
    }
    main->SetActive(true);

    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    GameObject* dial = engine.CreateObject("Dial", canvas);
    dial->transform().SetRect({0, 0}, {150, 150});
    needle = engine.CreateObject("Needle", dial);
    needle->transform().SetRect({0, 0}, {8, 64});
    // Off, so that a test can add gauges and set their fields before they run for the first time.
    needle->SetActive(false);
    needle->AddComponent<platform::Image>();
  }

  // The needle's gauges are added by the test; this switches it on.
  void Start() {
    needle->SetActive(true);
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // Takes km/h along the world axes; 75 km/h becomes about 20.83 m/s. The speed holds over later
  // frames until the next call.
  void DriveAt(Vec3 kmh) { body->velocity = kmh * (1 / kKmhPerMs); }
  // The needle turned to `angle` degrees: a local rotation of -angle about z.
  ::testing::AssertionResult NeedleAt(float angle) const {
    // Rotations are compared instead of Euler numbers, because one turn can be written in several
    // ways, such as -90 and 270.
    const Quat expected = Quat::Euler(0, 0, -angle);
    if (platform::ApproxEqual(needle->transform().localRotation(), expected, 0.05f))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "needle at local z " << needle->transform().localEulerAngles().z
                                         << ", wanted " << -angle;
  }

  platform::Engine engine;
  GameObject* car = nullptr;
  platform::RigidBody* body = nullptr;
  platform::VehicleController* controller = nullptr;
  GameObject* needle = nullptr;
};

// ---- speedometer -----------------------------------------------------------------

TEST(SpeedometerTest, TheNeedleTurnsWithTheCarsGroundSpeedUpToTheTop) {
  // The expected angle is -90 + 270 * speed / 150, with the speed limited to 150 km/h: 75 gives
  // -90 + 135 = 45, and 240 gives 180 just as 150 does.
  struct Case {
    Vec3 velocityKmh;  // world axes; the car heads along x
    float angle;
  };
  const Case cases[] = {
      {{0, 0, 0}, -90},       // at rest: local z +90
      {{75, 0, 0}, 45},       // halfway: local z -45
      {{-75, 0, 0}, 45},      // backwards counts the same
      {{0, 0, 75}, 45},       // sliding sideways counts
      {{0, 75, 0}, -90},      // along the car's up axis does not
      {{150, 0, 0}, 180},     // the top
      {{240, 0, 0}, 180},     // and above it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.velocityKmh.x) + " " + std::to_string(c.velocityKmh.y) + " " +
                 std::to_string(c.velocityKmh.z));
    Dashboard d;
    auto* gauge = d.needle->AddComponent<game::Speedometr>();
    d.Start();
    d.DriveAt(c.velocityKmh);
    // Three frames in a row contain one measuring frame wherever the count stands, so the new
    // speed is sure to be on the dial.
    d.Frames(3);
    EXPECT_EQ(gauge->car.get(), &d.car->transform());
    EXPECT_TRUE(d.NeedleAt(c.angle));
  }
}

// Frame by frame: Start is frame 1, frame 2 still shows rest, and frame 3 measures 75. The speed
// then changes, frames 4 and 5 hold the old reading, and frame 6 measures 150.
TEST(SpeedometerTest, MeasuresEveryThirdFrameAndHoldsTheNeedleInBetween) {
  Dashboard d;
  auto* gauge = d.needle->AddComponent<game::Speedometr>();
  d.Start();  // the first of three
  d.DriveAt({75, 0, 0});
  d.Frames(1);
  EXPECT_EQ(gauge->currentSpeed, 0);
  EXPECT_TRUE(d.NeedleAt(-90));
  d.Frames(1);
  EXPECT_NEAR(gauge->currentSpeed, 75, 0.01f);
  EXPECT_TRUE(d.NeedleAt(45));

  d.DriveAt({150, 0, 0});
  d.Frames(2);
  EXPECT_NEAR(gauge->currentSpeed, 75, 0.01f) << "between measurements the last one stands";
  EXPECT_TRUE(d.NeedleAt(45));
  d.Frames(1);
  EXPECT_TRUE(d.NeedleAt(180));
}

// No chosen car is written to the store here, and the controller's list holds just this one.
TEST(SpeedometerTest, InTheMissionSceneTheCarComesFromItsController) {
  Dashboard d(SceneKind::Missions);
  auto* gauge = d.needle->AddComponent<game::Speedometr>();
  d.Start();
  d.DriveAt({75, 0, 0});
  d.Frames(3);
  EXPECT_EQ(gauge->car.get(), &d.car->transform());
  EXPECT_TRUE(d.NeedleAt(45));
}

TEST(SpeedometerTest, WorksAsAPictureOrAsASpriteAndWithoutACar) {
  Dashboard d;
  // The needle already has an Image from the dashboard, so it now carries both kinds; the check
  // after Start shows that the gauge takes the sprite.
  auto* sprite = d.needle->AddComponent<platform::SpriteRenderer>();
  auto* gauge = d.needle->AddComponent<game::Speedometr>();
  // With this scale 25 km/h turns the needle to 0 + 200 * 25 / 100 = 50 degrees.
  gauge->topSpeed = 100;
  gauge->minAnglePointer = 0;
  gauge->maxAnglePointer = 200;
  d.Start();
  EXPECT_EQ(gauge->image.get(), sprite);
  d.DriveAt({25, 0, 0});
  d.Frames(3);
  EXPECT_TRUE(d.NeedleAt(50));

  platform::LogCapture log;
  d.engine.Destroy(d.car);
  // Six frames include two measuring frames, so the gauge does try to measure without its car.
  d.Frames(6);
  EXPECT_TRUE(d.NeedleAt(50)) << "with the car gone the needle keeps its last value";
  EXPECT_EQ(log.Count(platform::LogLevel::Error) + log.Count(platform::LogLevel::Exception), 0u);
}

// ---- rev counter -----------------------------------------------------------------

TEST(TachometerTest, TheNeedleShowsTheValueItIsGivenAsFarAsItsSize) {
  struct Case {
    float rpm;
    float angle;
  };
  // The dial runs from -90 to 180 over 8000 rpm and ignores the sign: 800 rpm is a tenth of 270,
  // or 27 degrees up from -90.
  const Case cases[] = {{0, -90}, {4000, 45}, {-4000, 45}, {8000, 180}, {12000, 180}, {800, -90 + 27}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rpm);
    Dashboard d;
    auto* gauge = d.needle->AddComponent<game::Tachometr>();
    d.Start();
    gauge->SetCurrentRpm(c.rpm);
    d.Frames(1);
    // The stored value stays as given, even -4000 or 12000; only the needle is limited.
    EXPECT_EQ(gauge->currentRPM, c.rpm);
    EXPECT_TRUE(d.NeedleAt(c.angle));
  }
}

TEST(TachometerTest, AValueSetInTheSceneStandsWhileNobodyFeedsIt) {
  Dashboard d;
  auto* gauge = d.needle->AddComponent<game::Tachometr>();
  gauge->currentRPM = 2000;
  d.Start();
  d.Frames(5);
  // 2000 of 8000 rpm is a quarter of the sweep, which puts the needle at -22.5.
  EXPECT_TRUE(d.NeedleAt(-90 + 270 * 0.25f));
  EXPECT_EQ(gauge->image.get(), nullptr);
}

TEST(TachometerTest, TheFeedHandsItThePlayerCarsEngineSpeedEveryFrame) {
  Dashboard d;
  auto* feed = d.needle->AddComponent<game::TachometerFeed>();
  auto* gauge = d.needle->AddComponent<game::Tachometr>();
  d.Start();
  EXPECT_EQ(feed->tachometer.get(), gauge);
  EXPECT_EQ(feed->carController.get(), d.controller);
  // The frame run by Start is enough for the feed to find both ends and pass on the idle speed of
  // the resting car.
  EXPECT_EQ(gauge->currentRPM, platform::VehicleController::kIdleRpm);

  d.DriveAt({50, 0, 0});
  d.Frames(1);
  EXPECT_EQ(gauge->currentRPM, d.controller->engineRpm());
  EXPECT_GT(gauge->currentRPM, platform::VehicleController::kIdleRpm);
  // The needle must match the value fed in this same frame, so the feed has to reach the gauge
  // before the needle is turned.
  EXPECT_TRUE(d.NeedleAt(-90 + 270 * gauge->currentRPM / gauge->topRPM));
}

}  // namespace
