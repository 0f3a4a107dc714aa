/*
 * Steers a simulated car in a real engine and checks how it moves, brakes, turns, revs and takes
 * damage. A test sets the controller's inputs or the body's velocity directly, runs frames of
 * kStep and then reads the result from the controller, the body, the transform or the controller's
 * reflected fields. The fixtures build on each other: Car supplies the engine and one car,
 * CarAndWall adds colliders and a wall to crash into, and DrawnCarAndWall adds a drawn box that
 * can dent. Inputs and velocity stay set until a test changes them, so loops that reuse the one
 * car put back what the previous pass altered.
 */
#include "platform/vehicle/vehicle_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"

namespace {

using platform::BoxCollider;
using platform::Engine;
using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;
using platform::Quat;
using platform::RigidBody;
using platform::Value;
using platform::Vec3;
using platform::VehicleController;
using platform::VehicleIndicatorState;

constexpr double kStep = 0.02;  // one frame of this length runs exactly one physics step
// Body velocities are in metres per second and the controller's speeds in km/h, so 10 m/s reads as
// 36 km/h.
constexpr float kKmhPerMs = 3.6f;

// GoogleTest builds a new fixture for each test, so the engine, the car and its inputs start
// fresh. The pointers refer to objects made through the engine, and the fixture does not delete
// them.
struct Car : ::testing::Test {
  Engine engine;
  GameObject* car = nullptr;
  VehicleController* controller = nullptr;

  void SetUp() override {
    platform::Log::SetEcho(false);
    car = engine.CreateObject("Car");
    controller = car->AddComponent<VehicleController>();
    // One frame runs before the test body, so the controller has started up by then. The fixture
    // adds no RigidBody itself, yet body() dereferences one unchecked and relies on the controller
    // having supplied it.
    engine.Frame(kStep);
  }

  RigidBody& body() { return *car->GetComponent<RigidBody>(); }
  float speed() const { return controller->speedKmh(); }
  // Projects the velocity on the heading, so the result is negative when the car rolls backwards.
  // speed() has no sign, which is why tests about reversing use this one.
  float forwardSpeedKmh() { return Dot(body().velocity, car->transform().forward()) * kKmhPerMs; }
  // Replaces the whole velocity, so sideways and vertical motion are lost too. It uses the heading
  // of the moment: set the rotation first.
  void SetForwardSpeedKmh(float kmh) { body().velocity = car->transform().forward() * (kmh / kKmhPerMs); }

  void Drive(double seconds) {
    // Rounding keeps a quotient that lands just under a whole number from losing a frame. Half a
    // second gives 25 frames.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) engine.Frame(kStep);
  }
  // Drives on and returns the highest and lowest speed seen.
  std::pair<float, float> SpeedRangeOver(double seconds) {
    // Starting from the current speed means the range includes the moment before the first frame.
    float lowest = speed(), highest = speed();
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) {
      engine.Frame(kStep);
      lowest = std::min(lowest, speed());
      highest = std::max(highest, speed());
    }
    return {lowest, highest};
  }
  // Seconds of driving until `done` holds, or -1 after `limit` seconds.
  template <class F> double SecondsUntil(F done, double limit) {
    // The condition is tested after each frame, so success gives at least 0.02 and can't be
    // mistaken for the -1 of a timeout. A condition that already holds still costs one frame.
    for (int i = 1, n = static_cast<int>(std::lround(limit / kStep)); i <= n; ++i) {
      engine.Frame(kStep);
      if (done()) return i * kStep;
    }
    return -1;
  }
  // Reads through the reflected field instead of the C++ member, which also covers the name and
  // the value conversion. The lookup is not checked, so the name must exist on the type.
  Value Read(const std::string& field) { return controller->type().FindField(field)->read(*controller); }
};

// ---- the body ------------------------------------------------------------------

TEST_F(Car, DrivesTheBodyOnItsObjectAndAddsOneOnlyWhenMissing) {
  EXPECT_EQ(car->GetComponents<RigidBody>().size(), 1u);
  EXPECT_EQ(controller->body(), &body());

  // The opposite order: here the body exists before the controller is added, and the controller
  // must adopt it instead of adding a second.
  GameObject* other = engine.CreateObject("Other");
  auto* own = other->AddComponent<RigidBody>();
  auto* otherController = other->AddComponent<VehicleController>();
  engine.Frame(kStep);
  EXPECT_EQ(other->GetComponents<RigidBody>().size(), 1u);
  EXPECT_EQ(otherController->body(), own);
}

TEST_F(Car, SpeedIsTheGroundSpeedInTheCarsPlane) {
  car->transform().SetRotation(Quat::Euler(0, 90, 0));  // heading +X
  body().velocity = Vec3{3, 5, 4};                      // 3 forward, 4 to the left, 5 up
  // The length in the plane is sqrt(3*3 + 4*4) = 5 m/s, or 18 km/h; counting the 5 upwards would
  // give about 7.1 m/s. No frame runs in between, so the speed must come from the body's present
  // velocity.
  EXPECT_NEAR(speed(), 5 * kKmhPerMs, 1e-4);
  EXPECT_NEAR(Read("speedKmh").AsFloat(), 5 * kKmhPerMs, 1e-4);
}

TEST_F(Car, BodyKeepsItsHeight) {
  car->transform().SetPosition({0, 2, 0});
  // Left alone, 5 m/s upwards would lift the car about 5 m in the second that follows. The
  // controller must both hold the height and clear the vertical velocity.
  body().velocity = Vec3{0, 5, 10};
  Drive(1);
  EXPECT_FLOAT_EQ(car->transform().position().y, 2);
  EXPECT_EQ(body().velocity.y, 0);
}

TEST_F(Car, KinematicOrSwitchedOffBodyIsLeftAlone) {
  const struct {
    const char* name;
    void (*park)(RigidBody&);
  } cases[] = {
      {"kinematic", [](RigidBody& b) { b.isKinematic = true; }},
      {"switched off", [](RigidBody& b) { b.SetEnabled(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Full gas is applied after parking, so an unchanged velocity shows that the controller
    // neither accelerates the body nor lets it coast down.
    c.park(body());
    body().velocity = Vec3{0, 0, 7};
    controller->gasInput = 1;
    Drive(1);
    EXPECT_EQ(body().velocity, (Vec3{0, 0, 7}));
    // Both cases use the same car, so both switches are put back whichever one was used.
    body().isKinematic = false;
    body().SetEnabled(true);
  }
}

// ---- top speed -------------------------------------------------------------------

TEST_F(Car, FullGasReachesTheTopSpeedAndStaysThere) {
  // The boosted rows check that boost changes how hard the car pulls but not where it tops out,
  // even with a cap as low as 10 km/h.
  const struct {
    float topSpeedKmh;
    float boost;
  } cases[] = {{30, 1}, {80, 1}, {120, 1}, {200, 1}, {120, 2.5f}, {10, 2.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE("top speed " + std::to_string(c.topSpeedKmh) + ", boost " + std::to_string(c.boost));
    // Each case starts from rest at the origin, since the previous one left the car at its own top
    // speed.
    body().velocity = Vec3::Zero();
    car->transform().SetPositionAndRotation(Vec3::Zero(), Quat::Identity());
    controller->TopSpeedKmh = c.topSpeedKmh;
    controller->boostInput = c.boost;
    controller->gasInput = 1;

    const double reach = SecondsUntil([&] { return speed() >= c.topSpeedKmh - 0.01f; }, 30);
    // A timeout returns -1. Stopping here avoids judging how well a speed is held that was not
    // reached, though it also skips the remaining cases.
    ASSERT_GT(reach, 0) << "never reached";
    const auto [lowest, highest] = SpeedRangeOver(5);
    EXPECT_LE(highest, c.topSpeedKmh + 0.01f);
    EXPECT_GE(lowest, c.topSpeedKmh - 0.01f);
  }
}

TEST_F(Car, BoostReachesTheTopSpeedSooner) {
  double seconds[2];
  const float boosts[2] = {1, 2.5f};
  for (int i = 0; i < 2; ++i) {
    body().velocity = Vec3::Zero();
    controller->boostInput = boosts[i];
    controller->gasInput = 1;
    seconds[i] = SecondsUntil([&] { return speed() >= 100; }, 30);
  }
  // Needed because a timed-out boosted run gives -1, which would pass the comparison below. If the
  // plain run times out instead, the right side is -0.5 and the comparison fails.
  EXPECT_GT(seconds[1], 0);
  EXPECT_LT(seconds[1], seconds[0] * 0.5);
}

TEST_F(Car, LoweredTopSpeedBrakesTheCarDownToItAndHoldsIt) {
  controller->gasInput = 1;
  SetForwardSpeedKmh(100);
  Drive(0.1);
  controller->TopSpeedKmh = 10;

  // A single frame shows whether the new cap acts as a brake or as a clamp: a clamp would bring
  // the speed to 10 at once.
  engine.Frame(kStep);
  EXPECT_GT(speed(), 90) << "slows down, does not jump to the cap";
  const double seconds = SecondsUntil([&] { return speed() <= 10.01f; }, 10);
  // Going from about 100 to 10 km/h sheds 25 m/s, so these bounds ask for an average deceleration
  // between roughly 5 and 25 m/s².
  EXPECT_GT(seconds, 1);
  EXPECT_LT(seconds, 5);
  const auto [lowest, highest] = SpeedRangeOver(5);
  EXPECT_LE(highest, 10.01f);
  EXPECT_GE(lowest, 9.99f) << "the gas is still held";

  controller->TopSpeedKmh = 120;  // lifting the cap lets it speed up again
  Drive(3);
  EXPECT_GT(speed(), 50);
}

// ---- braking and coasting ----------------------------------------------------------

TEST_F(Car, BrakeStopsTheCar) {
  SetForwardSpeedKmh(80);
  controller->brakeInput = 1;
  // Waits for 2 km/h and not for zero because a brake still held at standstill puts the car into
  // reverse. Releasing it here lets coasting finish the stop.
  const double seconds = SecondsUntil([&] { return forwardSpeedKmh() <= 2; }, 10);
  EXPECT_GT(seconds, 1);
  EXPECT_LT(seconds, 3);

  controller->brakeInput = 0;
  Drive(2);
  EXPECT_EQ(speed(), 0);
  // Exact zero is meant: the car must settle completely and not creep on at a tiny speed.
  EXPECT_EQ(body().velocity, Vec3::Zero());
}

TEST_F(Car, BrakeFromStandstillReversesSlowerAndCapped) {
  controller->brakeInput = 1;
  Drive(1);
  EXPECT_LT(forwardSpeedKmh(), 0);
  const float afterOneSecond = speed();
  // A car gaining speed at the full forward rate for one second would reach acceleration * 3.6
  // km/h. Reversing must stay below that.
  EXPECT_LT(afterOneSecond, controller->acceleration * kKmhPerMs) << "slower than forward";

  Drive(20);
  // The signed speed proves both the direction and the cap; twenty seconds leave ample time to
  // reach it.
  EXPECT_NEAR(forwardSpeedKmh(), -VehicleController::kReverseTopSpeedKmh, 0.01f);
}

TEST_F(Car, WithoutInputTheCarCoastsToAStop) {
  SetForwardSpeedKmh(100);
  Drive(2);
  EXPECT_LT(speed(), 100);
  // Losing less than 30 km/h in two seconds sets coasting apart from the much stronger brake.
  EXPECT_GT(speed(), 70) << "coasting, not braking";
  // Comparing with exactly zero works because coasting ends in a full stop; a speed that just kept
  // shrinking would run into the limit. The extra second afterwards shows that the car does not
  // start rolling the other way.
  const double seconds = SecondsUntil([&] { return speed() == 0; }, 60);
  EXPECT_GT(seconds, 0);
  Drive(1);
  EXPECT_EQ(body().velocity, Vec3::Zero());
}

TEST_F(Car, HandbrakeBrakesHarderThanCoasting) {
  SetForwardSpeedKmh(100);
  controller->handbrakeInput = 1;
  const double seconds = SecondsUntil([&] { return speed() == 0; }, 10);
  EXPECT_GT(seconds, 0);
  // Stopping from 100 km/h, about 27.8 m/s, within four seconds takes nearly 7 m/s² on average.
  EXPECT_LT(seconds, 4);
}

TEST_F(Car, GripTakesSidewaysMotionAwayAndTheHandbrakeLetsItSlide) {
  float sidewaysAfterHalfASecond[2];
  for (int handbrake = 0; handbrake < 2; ++handbrake) {
    // Pure sideways motion of 10 m/s, set again for each pass along the car's current right axis,
    // so the first pass has no effect on the second. Pass 0 has the handbrake off, pass 1 has it
    // fully on.
    body().velocity = car->transform().right() * 10;
    controller->handbrakeInput = static_cast<float>(handbrake);
    Drive(0.5);
    sidewaysAfterHalfASecond[handbrake] = std::fabs(Dot(body().velocity, car->transform().right()));
  }
  EXPECT_LT(sidewaysAfterHalfASecond[0], 0.5f);
  EXPECT_GT(sidewaysAfterHalfASecond[1], 5);
}

// ---- user input ------------------------------------------------------------------

TEST_F(Car, NotReadingUserInputIgnoresTheInputsUntilReadAgain) {
  // Sent by name, as a script would do it. Gas and steering are set afterwards and must have no
  // effect while reading is off.
  engine.SendMessage(*car, "ReadUserInput", Value(false));
  EXPECT_FALSE(Read("readUserInput").AsBool());
  controller->gasInput = 1;
  controller->steerInput = 1;
  Drive(2);
  EXPECT_EQ(speed(), 0);
  EXPECT_TRUE(ApproxEqual(car->transform().rotation(), Quat::Identity()));

  SetForwardSpeedKmh(60);
  Drive(2);
  EXPECT_LT(speed(), 60) << "coasts although the gas is held";

  engine.SendMessage(*car, "ReadUserInput", Value(true));
  // No input is set again here: the gas value from before must take effect once reading is back
  // on.
  const float before = speed();
  Drive(1);
  EXPECT_GT(speed(), before);
  EXPECT_EQ(controller->gasInput, 1) << "the inputs themselves are kept";
}

// ---- steering --------------------------------------------------------------------

TEST_F(Car, SteeringTurnsTheHeadingTheRightWay) {
  // In reverse the heading swings the opposite way although the car still travels to the steered
  // side. Steering right while reversing turns the nose towards -X, and moving backwards along
  // that heading carries the car towards +X.
  const struct {
    const char* name;
    float steer;
    float gas, brake;
    float headingSign;  // of the heading's x after turning from +Z; +X is right
  } cases[] = {
      {"right going forward", 1, 1, 0, 1},
      {"left going forward", -1, 1, 0, -1},
      {"right reversing", 1, 0, 1, -1},
      {"left reversing", -1, 0, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    car->transform().SetPositionAndRotation(Vec3::Zero(), Quat::Identity());
    body().velocity = Vec3::Zero();
    controller->steerInput = c.steer;
    controller->gasInput = c.gas;
    controller->brakeInput = c.brake;
    Drive(2);
    const Vec3 heading = car->transform().forward();
    // Multiplying by the expected sign lets one limit serve both directions; 0.1 is a turn of
    // nearly 6 degrees away from +Z.
    EXPECT_GT(heading.x * c.headingSign, 0.1f);
    EXPECT_NEAR(heading.y, 0, 1e-5) << "turns about the vertical only";
    EXPECT_GT(car->transform().position().x * c.steer, 0) << "the car goes the way it is steered";
  }
}

TEST_F(Car, SteeringDoesNotTurnAStandingCar) {
  controller->steerInput = 1;
  controller->handbrakeInput = 1;
  Drive(2);
  // Compared exactly, since a standing car must not pick up even a slight turn or drift.
  EXPECT_EQ(car->transform().rotation(), Quat::Identity());
  EXPECT_EQ(car->transform().position(), Vec3::Zero());
}

TEST_F(Car, TurnWidensWithSpeed) {
  // Degrees turned in one second of full steering at a held speed.
  auto turnedAt = [&](float kmh) {
    car->transform().SetRotation(Quat::Identity());
    // With full gas and the cap equal to the starting speed, the controller itself holds the speed
    // during the turn. The rotation is reset first because SetForwardSpeedKmh follows the current
    // heading.
    controller->TopSpeedKmh = kmh;
    controller->gasInput = 1;
    SetForwardSpeedKmh(kmh);
    controller->steerInput = 1;
    Drive(1);
    controller->steerInput = 0;
    return car->transform().eulerAngles().y;
  };
  const float slow = turnedAt(10), middle = turnedAt(40), fast = turnedAt(120);
  EXPECT_GT(slow, 5);
  EXPECT_GT(middle, slow) << "at walking pace the wheel angle limits the turn";
  EXPECT_LT(fast, middle) << "at speed the tyres' grip limits it";
}

// ---- frozen game -----------------------------------------------------------------

TEST_F(Car, FrozenTimeScaleHoldsTheCarStill) {
  SetForwardSpeedKmh(50);
  controller->gasInput = 1;
  controller->steerInput = 1;
  const Vec3 start = car->transform().position();
  // At this scale five seconds of frames amount to 5e-9 seconds of game time, in which 50 km/h
  // covers about 7e-8 m, far below the limit checked. The speed itself must survive the freeze.
  engine.time().SetTimeScale(1e-9f);
  Drive(5);
  EXPECT_LT(Distance(car->transform().position(), start), 1e-5f);
  EXPECT_NEAR(speed(), 50, 1e-3);
  EXPECT_EQ(car->transform().rotation(), Quat::Identity());
}

// ---- lights ----------------------------------------------------------------------

TEST_F(Car, LightsAreKeptAndSettableByNameOrNumber) {
  const auto* field = controller->type().FindField("indicatorState");
  // Writing through the reflected field accepts the enum as a name or as its number, so the
  // numeric values are part of what callers rely on.
  field->write(*controller, Value("Left"));
  EXPECT_EQ(controller->indicatorState, VehicleIndicatorState::Left);
  field->write(*controller, Value(3));
  EXPECT_EQ(controller->indicatorState, VehicleIndicatorState::All);
  EXPECT_EQ(Read("indicatorState").AsInt(), 3);
  EXPECT_EQ(static_cast<int>(VehicleIndicatorState::Right), 1);

  controller->type().FindField("highBeam")->write(*controller, Value(true));
  EXPECT_TRUE(controller->highBeam);
  // Driving on shows that the controller's own update leaves the lights as they were set.
  SetForwardSpeedKmh(50);
  Drive(0.1);
  EXPECT_TRUE(controller->highBeam);
  EXPECT_EQ(controller->indicatorState, VehicleIndicatorState::All);
}

// ---- engine speed ----------------------------------------------------------------

TEST_F(Car, TheEngineSpeedFollowsTheForwardSpeedThroughFiveGears) {
  struct Case {
    float forwardKmh;
    float sidewaysKmh;
    int gear;
    float rpm;
  };
  // Within a gear the revs are the forward speed times a fixed factor: 180, 110, 75, 56 and 45 rpm
  // per km/h from first to fifth. At 36 km/h first gear gives 6480 rpm, while 40 km/h in second
  // gives 4400. At 3 km/h the product is 540, so idle applies, and at 200 km/h it is 9000, so the
  // upper limit does.
  const Case cases[] = {
      {0, 0, 1, VehicleController::kIdleRpm},
      {3, 0, 1, VehicleController::kIdleRpm},  // never below idle
      {30, 0, 1, 30 * 180},
      {36, 0, 1, 36 * 180},                    // just below the shift
      {40, 0, 2, 40 * 110},                    // up a gear, down the revs
      {80, 0, 3, 80 * 75},
      {100, 0, 4, 100 * 56},
      {140, 0, 5, 140 * 45},
      {200, 0, 5, VehicleController::kMaxRpm},  // the top gear revs on only to the limit
      {-20, 0, 1, 20 * 180},                    // backwards counts the same
      {0, 50, 1, VehicleController::kIdleRpm},  // sliding sideways turns no wheel
  };
  body().isKinematic = true;  // keeps the velocity it is given
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.forwardKmh) + " km/h");
    // Both parts are given in km/h and converted together. No frame runs in the loop, so gear and
    // revs must follow from the velocity at the moment they are read.
    body().velocity = (car->transform().forward() * c.forwardKmh + car->transform().right() * c.sidewaysKmh) *
                      (1 / kKmhPerMs);
    EXPECT_EQ(controller->gear(), c.gear);
    EXPECT_NEAR(controller->engineRpm(), c.rpm, 0.5f);
    EXPECT_NEAR(Read("engineRpm").AsFloat(), c.rpm, 0.5f);
  }
}

TEST_F(Car, TheEngineRevsUpAndShiftsAsTheCarGathersSpeed) {
  controller->gasInput = 1;
  float highest = 0;
  int shifts = 0;
  // 1500 frames are 30 seconds of full gas. A change of gear in either direction counts as a
  // shift.
  for (int gear = controller->gear(), i = 0; i < 1500; ++i) {
    engine.Frame(kStep);
    highest = std::max(highest, controller->engineRpm());
    if (controller->gear() != gear) ++shifts, gear = controller->gear();
  }
  EXPECT_GE(shifts, 3);
  EXPECT_GT(highest, 6000);
  EXPECT_LE(highest, VehicleController::kMaxRpm);
}

// ---- damage ----------------------------------------------------------------------

struct CarAndWall : Car {
  void SetUp() override {
    Car::SetUp();
    car->AddComponent<BoxCollider>()->size = {2, 1, 4};  // nose 2 m ahead
    GameObject* wall = engine.CreateObject("Wall");
    wall->transform().SetPosition({0, 0, 10});  // its face at z = 9.5
    wall->AddComponent<BoxCollider>()->size = {20, 3, 1};
  }
  // Runs into the wall from half a metre away and returns the damage that added.
  float Crash(float kmh) {
    // Damage adds up over crashes, so the difference is what belongs to this one.
    const float before = controller->damageAmount;
    // Away from the wall for a step first, so that this is a contact of its own.
    car->transform().SetPosition({0, 0, 0});
    body().velocity = {};
    engine.Frame(kStep);
    // Resetting the rotation makes every run head-on, even if the last crash turned the car. The
    // second that follows is plenty: at 20 km/h the gap closes in about 0.09 s.
    car->transform().SetPositionAndRotation({0, 0, 7}, Quat::Identity());
    SetForwardSpeedKmh(kmh);
    Drive(1);
    return controller->damageAmount - before;
  }
  // What the damage switch of a game sends: the meshes, then "SetDeformation".
  void SendDamageOn(const std::vector<GameObject*>& meshes) {
    // The length must go first because it starts a new list, which the mesh messages then fill one
    // by one. Sending it with zero meshes still switches damage on, unlike the reset below.
    engine.SendMessage(*car, "SetDeformMeshesLength", Value(static_cast<int>(meshes.size())));
    for (GameObject* mesh : meshes) engine.SendMessage(*car, "SetDeformMeshes", Value(mesh));
    engine.SendMessage(*car, "SetDeformation");
  }
  void SendDamageOff() {
    // The reset empties the list, and the SetDeformation after it switches damage off and repairs
    // the car. Without the reset, SetDeformation leaves the current choice standing.
    engine.SendMessage(*car, "ResetDeformMeshes");
    engine.SendMessage(*car, "SetDeformation");
  }
};

TEST_F(CarAndWall, DeformationMessagesSwitchDamageOnAndOffAndKeepTheMeshes) {
  LogCapture log;
  GameObject* door = engine.CreateObject("Door", car);
  GameObject* bonnet = engine.CreateObject("Bonnet", car);
  EXPECT_EQ(Crash(60), 0) << "damage starts off";

  // The door is listed twice on purpose: the list keeps duplicates and their order.
  SendDamageOn({door, bonnet, door});
  EXPECT_TRUE(controller->deformation);
  ASSERT_EQ(controller->deformMeshes().size(), 3u);
  EXPECT_EQ(controller->deformMeshes()[2].get(), door);
  SendDamageOn({bonnet});
  EXPECT_EQ(Read("deformMeshCount").AsInt(), 1) << "a new length starts a new list";

  const float hit = Crash(60);
  EXPECT_GT(hit, 0);
  EXPECT_LE(controller->damageAmount, 1);
  // Crash returns just what the slower run added, so the two hits compare directly although the
  // total keeps growing.
  EXPECT_GT(hit, Crash(20)) << "a harder crash does more damage";

  SendDamageOff();
  EXPECT_FALSE(controller->deformation);
  EXPECT_EQ(controller->deformMeshes().size(), 0u);
  EXPECT_EQ(controller->damageAmount, 0) << "switched off, the car is repaired";
  EXPECT_EQ(Crash(60), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(CarAndWall, GentleBumpsDoNoDamage) {
  SendDamageOn({});
  // The threshold is in m/s, hence the conversion. Testing at 0.9 and 2 times its value keeps
  // clear of the exact limit.
  EXPECT_EQ(Crash(VehicleController::kMinImpactSpeed * kKmhPerMs * 0.9f), 0);
  EXPECT_GT(Crash(VehicleController::kMinImpactSpeed * kKmhPerMs * 2), 0);
}

TEST_F(CarAndWall, SetDeformationAloneKeepsTheChoiceMade) {
  // Set directly on the field, with no list messages before it, so SetDeformation has nothing new
  // to apply.
  controller->deformation = true;
  engine.SendMessage(*car, "SetDeformation");
  EXPECT_GT(Crash(60), 0);
  engine.SendMessage(*car, "SetDeformation");
  EXPECT_GT(controller->damageAmount, 0) << "damage stays while deformation is on";
}

// A car whose body is drawn as a box the size of its collider.
struct DrawnCarAndWall : CarAndWall {
  void SetUp() override {
    CarAndWall::SetUp();
    box = car->AddComponent<platform::Renderer>();
    box->size = kBox;
  }
  // The undamaged size as width, height and length, used as the reference for dents and for the
  // repair.
  static constexpr Vec3 kBox{2, 1, 4};
  platform::Renderer* box = nullptr;
};

TEST_F(DrawnCarAndWall, AHardCrashDentsTheBodyAlongTheHitAndNoMoreThanACap) {
  SendDamageOn({});
  Crash(20);
  // A copy, because the next crash changes the box further.
  const Vec3 lightDent = box->size;
  EXPECT_EQ(lightDent.x, kBox.x);
  EXPECT_EQ(lightDent.y, kBox.y);
  EXPECT_LT(lightDent.z, kBox.z) << "a head-on crash shortens the car";
  Crash(60);
  const float harderDent = lightDent.z - box->size.z;
  // Compares what the second crash took off with what the first one did, not the total lengths.
  EXPECT_GT(harderDent, kBox.z - lightDent.z) << "a harder crash dents more";
  // Enough hard hits to reach the floor: the length must stop at kMinBodyShare of the original
  // however many follow.
  for (int i = 0; i < 10; ++i) Crash(100);
  EXPECT_NEAR(box->size.z, kBox.z * VehicleController::kMinBodyShare, 1e-4);
  EXPECT_EQ(box->size.x, kBox.x);
  EXPECT_EQ(car->GetComponent<BoxCollider>()->size, (Vec3{2, 1, 4})) << "only the drawn box dents";
  EXPECT_EQ(car->transform().localScale(), Vec3::One());

  SendDamageOff();
  EXPECT_EQ(box->size, kBox) << "switched off, the car is repaired";
}

TEST_F(DrawnCarAndWall, ASideHitSquashesTheWidthAndGentleOrUndamagedCrashesDentNothing) {
  Crash(60);
  EXPECT_EQ(box->size, kBox) << "damage off";
  SendDamageOn({});
  Crash(VehicleController::kMinImpactSpeed * kKmhPerMs * 0.9f);
  EXPECT_EQ(box->size, kBox) << "a gentle bump";
  // Done by hand because Crash would turn the car to face the wall again. The step at the origin
  // makes this a new contact.
  car->transform().SetPosition({0, 0, 0});
  engine.Frame(kStep);
  car->transform().SetPositionAndRotation({0, 0, 7}, Quat::Euler(0, 90, 0));  // side on to the wall
  // The velocity is set in world space, towards the wall, which is sideways for the turned car.
  // Its side is 1 m from its centre, so 1.5 m remain, covered in about 0.09 s before grip can take
  // the motion away.
  body().velocity = {0, 0, 60 / kKmhPerMs};
  Drive(1);
  EXPECT_LT(box->size.x, kBox.x);
  EXPECT_EQ(box->size.z, kBox.z);
}

TEST_F(DrawnCarAndWall, ListedMeshesDentInsteadOfTheBody) {
  GameObject* door = engine.CreateObject("Door", car);
  auto* doorBox = door->AddComponent<platform::Renderer>();
  doorBox->size = {0.1f, 1, 1.5f};
  GameObject* bonnet = engine.CreateObject("Bonnet", car);  // drawn by a mesh, no box of its own
  // The door has a Renderer, so its box size shrinks; the bonnet has none, so its local scale
  // does. With meshes listed, the body's own box stays whole.
  SendDamageOn({door, bonnet});
  Crash(60);
  EXPECT_LT(doorBox->size.z, 1.5f);
  EXPECT_LT(bonnet->transform().localScale().z, 1);
  EXPECT_EQ(bonnet->transform().localScale().x, 1);
  EXPECT_EQ(box->size, kBox);

  SendDamageOff();
  EXPECT_EQ(doorBox->size, (Vec3{0.1f, 1, 1.5f}));
  EXPECT_EQ(bonnet->transform().localScale(), Vec3::One());
}

TEST_F(DrawnCarAndWall, DeformationReadsAsOnWhateverTheListHolds) {
  EXPECT_FALSE(Read("deformationOn").AsBool());
  SendDamageOn({});
  EXPECT_TRUE(Read("deformationOn").AsBool());
  // An empty list is a valid choice with damage on, so the mesh count can't stand in for the
  // switch.
  EXPECT_EQ(Read("deformMeshCount").AsInt(), 0);
  SendDamageOff();
  EXPECT_FALSE(Read("deformationOn").AsBool());
}

}  // namespace
