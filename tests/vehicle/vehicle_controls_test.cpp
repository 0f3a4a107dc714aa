/*
 * Presses and drags on-screen driving controls through the engine's UI and checks the input values
 * they produce, then checks the settings shared by the whole process. Pointer events go in by
 * finger number and screen position, frames advance the ramps and the return to centre, and the
 * tests read the control's state afterwards. Panel provides the canvas on which widgets are built,
 * and Wheel adds a steering wheel with helpers that move a finger round it. The settings test
 * needs no panel but must reset the shared instance itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_button_control.h"
#include "platform/vehicle/vehicle_settings.h"
#include "platform/vehicle/vehicle_wheel_control.h"

namespace {

using platform::Canvas;
using platform::Engine;
using platform::GameObject;
using platform::Vec2;
using platform::VehicleButtonControl;
using platform::VehicleControlScheme;
using platform::VehicleSettings;
using platform::VehicleWheelControl;

constexpr double kFrame = 0.02;
// A widget placed at offset zero on the canvas is hit at this point, so other press positions are
// written as offsets from it.
constexpr Vec2 kScreenCentre{640, 360};

struct Panel : ::testing::Test {
  Engine engine;
  GameObject* canvas = nullptr;

  void SetUp() override {
    platform::Log::SetEcho(false);
    canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }

  template <class Control> Control* Widget(const std::string& name, Vec2 centre, Vec2 size) {
    GameObject* o = engine.CreateObject(name, canvas);
    o->transform().SetRect(centre, size);
    return o->AddComponent<Control>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
};

// ---- button ----------------------------------------------------------------------

TEST_F(Panel, ButtonInputRampsUpWhileHeldAndBackDownWhenReleased) {
  auto* gas = Widget<VehicleButtonControl>("Gas", {}, {100, 100});
  gas->rampUp = 2;
  gas->rampDown = 8;

  engine.ui().PointerDown(0, kScreenCentre);
  Frames(1);
  EXPECT_TRUE(gas->pressed());
  // One frame adds rampUp * 0.02 = 0.04, so 25 frames reach 1.
  EXPECT_FLOAT_EQ(gas->input, 0.04f);
  Frames(24);
  EXPECT_FLOAT_EQ(gas->input, 1);
  Frames(10);
  EXPECT_FLOAT_EQ(gas->input, 1) << "never above 1";

  engine.ui().PointerUp(0, kScreenCentre);
  Frames(1);
  EXPECT_FALSE(gas->pressed());
  // Release takes off rampDown * 0.02 = 0.16 per frame. Six more frames would take 0.96 from the
  // remaining 0.84, so the input must stop at exactly 0.
  EXPECT_FLOAT_EQ(gas->input, 0.84f);
  Frames(6);
  EXPECT_EQ(gas->input, 0);
}

TEST_F(Panel, ButtonIsHeldUntilTheLastFingerLifts) {
  auto* brake = Widget<VehicleButtonControl>("Brake", {}, {100, 100});
  engine.ui().PointerDown(0, kScreenCentre);
  engine.ui().PointerDown(1, kScreenCentre + Vec2{20, 0});
  Frames(1);
  // Lifting the first finger must not release the button, as the second one still holds it.
  engine.ui().PointerUp(0, kScreenCentre);
  Frames(1);
  EXPECT_TRUE(brake->pressed());
  engine.ui().PointerUp(1, kScreenCentre + Vec2{20, 0});
  Frames(1);
  EXPECT_FALSE(brake->pressed());
}

TEST_F(Panel, ButtonOnlyHearsPressesOnItsOwnWidget) {
  auto* left = Widget<VehicleButtonControl>("Left", {-200, 0}, {100, 100});
  auto* right = Widget<VehicleButtonControl>("Right", {200, 0}, {100, 100});
  // The widgets are 100 wide, so the right one spans 150 to 250 from the centre and the press
  // falls well outside the left one.
  engine.ui().PointerDown(0, kScreenCentre + Vec2{200, 0});
  Frames(5);
  EXPECT_FALSE(left->pressed());
  EXPECT_EQ(left->input, 0);
  EXPECT_GT(right->input, 0);
}

TEST_F(Panel, ButtonStandsStillWhileTheGameIsFrozen) {
  auto* gas = Widget<VehicleButtonControl>("Gas", {}, {100, 100});
  engine.ui().PointerDown(0, kScreenCentre);
  Frames(5);
  const float held = gas->input;
  // The ramp runs on game time, so even 100 frames at this scale add next to nothing. The press
  // itself is kept.
  engine.time().SetTimeScale(1e-9f);
  Frames(100);
  EXPECT_NEAR(gas->input, held, 1e-6);
  EXPECT_TRUE(gas->pressed());
}

TEST_F(Panel, SwitchingTheButtonOffReleasesIt) {
  auto* handbrake = Widget<VehicleButtonControl>("Handbrake", {}, {100, 100});
  engine.ui().PointerDown(0, kScreenCentre);
  Frames(10);
  // Switched off, the widget can't hear the finger lift, so it must drop the press on its own.
  // Otherwise it would come back still held, with nothing left to release it.
  handbrake->gameObject().SetActive(false);
  engine.ui().PointerUp(0, kScreenCentre);  // never reaches the switched-off widget
  Frames(1);
  handbrake->gameObject().SetActive(true);
  Frames(1);
  EXPECT_FALSE(handbrake->pressed());
  EXPECT_EQ(handbrake->input, 0);
}

// ---- wheel -----------------------------------------------------------------------

struct Wheel : Panel {
  VehicleWheelControl* wheel = nullptr;
  static constexpr float kRadius = 100;

  void SetUp() override {
    Panel::SetUp();
    wheel = Widget<VehicleWheelControl>("Wheel", {}, {300, 300});
  }
  // A point on the circle round the wheel's centre; 0 degrees is straight up,
  // growing clockwise on screen.
  static Vec2 OnCircle(float degrees, float radius = kRadius) {
    // Sine goes to x and cosine to y, so 0 degrees gives (0, 1), straight up, and 90 gives (1, 0),
    // to the right.
    const float r = degrees * platform::mathf::kDeg2Rad;
    return kScreenCentre + Vec2{std::sin(r), std::cos(r)} * radius;
  }
  // Presses at `from` and drags round the circle to `to`, in steps of 10 degrees.
  void TurnFinger(float from, float to) {
    engine.ui().PointerDown(0, OnCircle(from));
    // Small steps matter because a wheel can tell just the change of direction between two
    // positions: a single jump of 720 degrees would end where it began. A turn of 45 degrees
    // rounds to 5 steps of 9. The finger stays down, so callers lift it themselves.
    const int steps = static_cast<int>(std::lround(std::fabs(to - from) / 10));
    for (int i = 1; i <= steps; ++i) engine.ui().PointerMove(0, OnCircle(from + (to - from) * i / steps));
    Frames(1);
  }
};

TEST_F(Wheel, DraggingRoundTurnsItClockwiseRightAndAnticlockwiseLeft) {
  const struct {
    float from, to;
    // A quarter turn gives half the input, so full lock is at 180 degrees and two whole turns stay
    // at 1. The row from 90 to 180 shows that the distance dragged counts, not where the finger
    // landed.
    float input;
  } cases[] = {{0, 90, 0.5f}, {0, -45, -0.25f}, {90, 180, 0.5f}, {-90, -180, -0.5f}, {0, 720, 1}, {0, -720, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    TurnFinger(c.from, c.to);
    EXPECT_TRUE(wheel->pressed());
    EXPECT_NEAR(wheel->input, c.input, 1e-4);
    EXPECT_NEAR(wheel->angle(), c.input * VehicleWheelControl::kMaxAngle, 0.02f);
    engine.ui().PointerUp(0, OnCircle(c.to));
    // One second lets the wheel return to the centre, since the next case expects to start from
    // zero.
    Frames(50);
    ASSERT_EQ(wheel->input, 0);
  }
}

TEST_F(Wheel, TurningBackFromTheStopStartsAtOnce) {
  TurnFinger(0, 300);
  ASSERT_EQ(wheel->input, 1);
  engine.ui().PointerMove(0, OnCircle(290));
  Frames(1);
  // The finger went 120 degrees past the stop at 180. That excess is dropped, so moving back by 10
  // gives 170 at once.
  EXPECT_NEAR(wheel->angle(), VehicleWheelControl::kMaxAngle - 10, 0.02f);
}

TEST_F(Wheel, LetGoItReturnsToTheCentre) {
  TurnFinger(0, 90);
  engine.ui().PointerUp(0, OnCircle(90));
  Frames(1);
  EXPECT_FALSE(wheel->pressed());
  EXPECT_NEAR(wheel->angle(), 90 - VehicleWheelControl::kReturnSpeed * kFrame, 0.02f);
  // Ten frames in all, 0.2 s, must bring 90 degrees back to exactly zero without swinging past it.
  Frames(9);
  EXPECT_EQ(wheel->angle(), 0);
  EXPECT_EQ(wheel->input, 0);
}

TEST_F(Wheel, FingerAtTheCentreDoesNotTurnIt) {
  // Three units from the centre, a tiny movement means a huge change of direction, so the wheel
  // ignores turning there while still counting as pressed.
  engine.ui().PointerDown(0, OnCircle(0, 3));
  engine.ui().PointerMove(0, OnCircle(90, 3));
  engine.ui().PointerMove(0, OnCircle(180, 3));
  Frames(1);
  EXPECT_TRUE(wheel->pressed());
  EXPECT_EQ(wheel->angle(), 0);
}

TEST_F(Wheel, SecondFingerDoesNotTurnIt) {
  TurnFinger(0, 90);
  engine.ui().PointerDown(1, OnCircle(180));
  engine.ui().PointerMove(1, OnCircle(270));
  Frames(1);
  EXPECT_NEAR(wheel->input, 0.5f, 1e-4);
}

TEST_F(Wheel, ItsPictureShowsTheAngle) {
  TurnFinger(0, 90);
  // Positive z rotation is anticlockwise, so a clockwise quarter turn reads as 270.
  EXPECT_NEAR(wheel->transform().localEulerAngles().z, 360 - 90, 0.05f);
}

TEST_F(Wheel, FedFromOutsideItTakesThatInputAndLeavesFingersAndPictureAlone) {
  TurnFinger(0, 45);
  const platform::Quat shown = wheel->transform().localRotation();
  engine.SendMessage(wheel->gameObject(), "SetWheelInput", platform::Value(-0.3f));
  EXPECT_TRUE(wheel->fedFromOutside());
  EXPECT_FALSE(wheel->pressed()) << "the finger it held is let go";
  // The value applies as soon as the message is sent, before another frame runs.
  EXPECT_EQ(wheel->input, -0.3f);

  // Finger 0 is still down from the first turn, so this move would steer a wheel that still
  // followed it. The new press further on must be ignored as well.
  engine.ui().PointerMove(0, OnCircle(90));
  Frames(30);
  EXPECT_EQ(wheel->input, -0.3f) << "neither turned by the finger nor returning to centre";
  TurnFinger(0, 90);
  EXPECT_EQ(wheel->input, -0.3f);
  EXPECT_TRUE(platform::ApproxEqual(wheel->transform().localRotation(), shown));

  engine.SendMessage(wheel->gameObject(), "SetWheelInput", platform::Value(0.7f));
  EXPECT_EQ(wheel->input, 0.7f);
  wheel->gameObject().SetActive(false);
  EXPECT_EQ(wheel->input, 0) << "a hidden wheel does not keep steering";
  wheel->gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(wheel->input, 0);
  // Hiding clears the value but not the mode: the wheel still waits for outside input.
  EXPECT_TRUE(wheel->fedFromOutside());
}

// ---- settings --------------------------------------------------------------------

TEST(VehicleSettingsTest, OneProcessWideInstanceWithThePackagesNumbering) {
  // The instance outlives each test, so it is reset before use and again at the end, to leave
  // nothing behind for tests that run later in the same process.
  VehicleSettings::ResetToDefaults();
  EXPECT_EQ(static_cast<int>(VehicleControlScheme::Arrows), 0);
  EXPECT_EQ(static_cast<int>(VehicleControlScheme::SteeringWheel), 1);
  EXPECT_EQ(static_cast<int>(VehicleControlScheme::Accelerometer), 2);
  EXPECT_EQ(VehicleSettings::Current().controlScheme, VehicleControlScheme::Arrows);

  VehicleSettings::Current().controlScheme = VehicleControlScheme::Accelerometer;
  VehicleSettings::Current().controllerType = platform::VehicleControllerType::Mobile;
  {
    Engine engine;  // a fresh engine, as after a restart of the scene
    EXPECT_EQ(VehicleSettings::Current().controlScheme, VehicleControlScheme::Accelerometer);
  }
  // A number with no named scheme is stored as it is, neither rejected nor clamped.
  VehicleSettings::Current().controlScheme = static_cast<VehicleControlScheme>(7);
  EXPECT_EQ(static_cast<int>(VehicleSettings::Current().controlScheme), 7) << "other values are kept";
  VehicleSettings::ResetToDefaults();
  EXPECT_EQ(VehicleSettings::Current().controllerType, platform::VehicleControllerType::Keyboard);
}

}  // namespace
