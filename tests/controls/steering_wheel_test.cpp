#include "controls/steering_wheel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "free_ride_fixture.h"
#include "platform/engine/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_wheel_control.h"
#include "platform/engine/behaviour.h"

namespace {

using platform::GameObject;
using platform::Vec2;

// Hears the wheel's "SetWheelInput" on the wheel's own object.
class WheelInputLog : public platform::Behaviour {
  KB_COMPONENT(WheelInputLog)
 public:
  std::vector<float> inputs;
  void SetWheelInput(float input) { inputs.push_back(input); }
};
void WheelInputLog::Describe(platform::TypeBuilder<WheelInputLog>& t) {
  t.Message("SetWheelInput", &WheelInputLog::SetWheelInput);
}

constexpr double kDt = 1.0 / 60;
constexpr Vec2 kCentre{640, 360};  // the wheel sits in the middle of the screen
constexpr float kRadius = 100;

// A wheel picture in the middle of a canvas, with its opacity group, its
// pointer relay, the wheel and a listener for its input; the first frame has run.
class Wheel {
 public:
  Wheel() {
    platform::Log::SetEcho(false);
    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    picture = engine.CreateObject("Wheel", canvas);
    picture->transform().SetRect({0, 0}, {300, 300});
    picture->SetActive(false);
    image = picture->AddComponent<platform::Image>();
    group = picture->AddComponent<platform::GroupOpacity>();
    picture->AddComponent<platform::PointerRelay>();
    wheel = picture->AddComponent<game::SteeringWheel>();
    wheel->steeringWheel = image;
    heard = picture->AddComponent<WheelInputLog>();
    picture->SetActive(true);
    Frames(1);
    heard->inputs.clear();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // A point round the centre; 0 degrees is straight up, growing clockwise on screen.
  static Vec2 OnCircle(float degrees, float radius = kRadius) {
    const float r = degrees * platform::mathf::kDeg2Rad;
    return kCentre + Vec2{std::sin(r), std::cos(r)} * radius;
  }
  // Presses at `from` and drags round to `to`, 10 degrees a frame; the wheel stays held.
  void TurnFinger(float from, float to) {
    engine.ui().PointerDown(0, OnCircle(from));
    Frames(1);
    const int steps = static_cast<int>(std::lround(std::fabs(to - from) / 10));
    for (int i = 1; i <= steps; ++i) {
      engine.ui().PointerMove(0, OnCircle(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)));
      Frames(1);
    }
  }
  // What the wheel sent in the next frame, if anything.
  std::optional<float> NextFrameSends() {
    heard->inputs.clear();
    Frames(1);
    if (heard->inputs.empty()) return std::nullopt;
    return heard->inputs.back();
  }

  platform::Engine engine;
  GameObject* picture = nullptr;
  platform::Image* image = nullptr;
  platform::GroupOpacity* group = nullptr;
  game::SteeringWheel* wheel = nullptr;
  WheelInputLog* heard = nullptr;
};

struct WheelTest : ::testing::Test, Wheel {};

TEST_F(WheelTest, TakesItsCentreOnTheScreenAndStartsAtRestAndHalfSeen) {
  EXPECT_EQ(wheel->wheelCenter, kCentre);
  EXPECT_EQ(wheel->wheelRect.get(), &picture->transform());
  EXPECT_EQ(wheel->canvasGroup.get(), group);
  EXPECT_EQ(wheel->eventTrigger.get(), picture->GetComponent<platform::PointerRelay>());
  EXPECT_EQ(group->alpha, 0.5f);
  EXPECT_FALSE(wheel->isPressed());
  EXPECT_EQ(NextFrameSends(), 0.0f);
}

TEST(SteeringWheelReturn, ALetGoWheelStepsBackOncePerFrameAndSnapsWithinOneStep) {
  struct Case {
    float released;
    int frames;
    float angle;
    std::optional<float> sentInLastFrame;
  };
  const Case cases[] = {
      {500, 49, 10, 0.02f},
      {500, 50, 0, 0.0f},                // the 50th step is not greater than 10, so it subtracts to 0
      {5, 1, 0, std::nullopt},           // snapped: that frame sends nothing
      {5, 2, 0, 0.0f},                   // and the next one catches up
      {-15, 1, -5, -0.01f},
      {-15, 2, 0, std::nullopt},
      {10, 1, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.released) + " after " + std::to_string(c.frames));
    Wheel w;
    w.wheel->wheelAngle = c.released;
    w.Frames(c.frames - 1);
    EXPECT_EQ(w.NextFrameSends(), c.sentInLastFrame);
    EXPECT_EQ(w.wheel->wheelAngle, c.angle);
  }
}

TEST_F(WheelTest, ThePictureShowsTheAngleOfTheLastFullStep) {
  wheel->wheelAngle = 45;
  Frames(1);
  EXPECT_NEAR(picture->transform().eulerAngles().z, 360 - 35, 0.01f);
  wheel->wheelAngle = 5;
  Frames(1);
  EXPECT_NEAR(picture->transform().eulerAngles().z, 360 - 35, 0.01f) << "snapped: not turned in that frame";
  Frames(1);
  EXPECT_NEAR(picture->transform().eulerAngles().z, 0, 0.01f);
}

TEST(SteeringWheelDrag, TurningTheFingerClockwiseTurnsItRightOnBothHalves) {
  struct Case {
    float from, to;
    float angle;
  };
  // The finger never stops right below the centre, where it would count as on the left half.
  const Case cases[] = {
      {0, 90, 90},       // top to the right: clockwise
      {90, 175, 85},     // right down towards the bottom: clockwise
      {270, 185, -85},   // left down towards the bottom: anticlockwise
      {0, -90, -90},     // top to the left: anticlockwise
      {-90, 0, 90},      // left up over the top: clockwise
      {5, 725, 500},     // two turns stop at maxAngle
      {-5, -725, -500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    Wheel w;
    w.TurnFinger(c.from, c.to);
    EXPECT_TRUE(w.wheel->isPressed());
    EXPECT_NEAR(w.wheel->wheelAngle, c.angle, 0.01f);
    EXPECT_EQ(w.group->alpha, 1);
  }
}

TEST_F(WheelTest, AtTheStopTheFingerIsStillFollowedSoTurningBackStartsAtOnce) {
  TurnFinger(5, 605);
  EXPECT_EQ(wheel->wheelAngle, 500);
  EXPECT_EQ(wheel->GetInput(), 1);
  engine.ui().PointerMove(0, OnCircle(595));
  EXPECT_EQ(NextFrameSends(), 0.98f);
  EXPECT_NEAR(wheel->wheelAngle, 490, 0.01f);
}

TEST_F(WheelTest, AFingerNearTheCentreDoesNotTurnItButIsStillFollowed) {
  engine.ui().PointerDown(0, OnCircle(0, 3));
  Frames(1);
  engine.ui().PointerMove(0, OnCircle(90, 3));
  Frames(1);
  engine.ui().PointerMove(0, OnCircle(180, 5));  // on the edge of the dead zone is inside it
  Frames(1);
  EXPECT_EQ(wheel->wheelAngle, 0);
  // Out of the dead zone below the centre: only the turn from there on counts.
  engine.ui().PointerMove(0, OnCircle(180));
  Frames(1);
  engine.ui().PointerMove(0, OnCircle(190));
  Frames(1);
  EXPECT_NEAR(wheel->wheelAngle, 10, 0.01f);
}

TEST_F(WheelTest, HeldFromThePressUntilADragEnds) {
  engine.ui().PointerDown(0, OnCircle(0));
  engine.ui().PointerUp(0, OnCircle(0));
  Frames(1);
  EXPECT_TRUE(wheel->isPressed()) << "a press let go without a drag ends no drag";
  TurnFinger(0, 30);
  engine.ui().PointerUp(0, OnCircle(30));
  Frames(1);
  EXPECT_FALSE(wheel->isPressed());
  EXPECT_EQ(group->alpha, 0.5f);
  EXPECT_NEAR(wheel->wheelAngle, 20, 0.01f);
}

TEST_F(WheelTest, NotInteractableAHeldWheelNeitherTurnsNorLightsUpButStillReports) {
  wheel->Interactable = false;
  wheel->wheelAngle = 100;
  TurnFinger(0, 90);
  EXPECT_EQ(wheel->wheelAngle, 100);
  EXPECT_EQ(group->alpha, 0.5f);
  EXPECT_EQ(NextFrameSends(), 0.2f);
}

TEST_F(WheelTest, InputHasTwoDecimalsWithTiesToTheEvenHundredthAndTheAngleIsRoundedDown) {
  struct Case {
    float angle;
    float input;
    int whole;
  };
  const Case cases[] = {{250, 0.5f, 250},  {2.5f, 0, 2},         {7.5f, 0.02f, 7}, {12.5f, 0.02f, 12},
                        {3, 0.01f, 3},     {-7.5f, -0.02f, -8},  {500, 1, 500},    {-500, -1, -500},
                        {-0.5f, 0, -1},    {499.9f, 1, 499},     {0, 0, 0}};
  for (const Case& c : cases) {
    wheel->wheelAngle = c.angle;
    EXPECT_EQ(wheel->GetInput(), c.input) << c.angle;
    EXPECT_EQ(wheel->GetAngle(), c.whole) << c.angle;
  }
}

TEST(SteeringWheelScheme, OnlyTheWheelSchemeKeepsItWorking) {
  struct Case {
    int type;
    bool useless, enabled;
  };
  const Case cases[] = {{2, false, true}, {1, true, false}, {0, true, false}, {7, true, false}, {-1, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Wheel w;
    w.wheel->wheelAngle = 100;
    w.wheel->SetControlType(c.type);
    EXPECT_EQ(w.wheel->useless, c.useless);
    EXPECT_EQ(w.wheel->enabled(), c.enabled);
    const std::optional<float> sent = w.NextFrameSends();
    EXPECT_EQ(sent.has_value(), !c.useless);
    EXPECT_EQ(w.wheel->wheelAngle, c.useless ? 100 : 90);
  }
}

TEST_F(WheelTest, TheWheelSchemeMakesItUsefulAgainButDoesNotSwitchItOn) {
  wheel->SetControlType(0);
  wheel->SetControlType(2);
  EXPECT_FALSE(wheel->useless);
  EXPECT_FALSE(wheel->enabled());
}

TEST_F(WheelTest, NobodyNeedsToHearTheInput) {
  platform::LogCapture log;
  engine.Destroy(heard);
  Frames(3);
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

TEST_F(WheelTest, APressReachesTheRelayAndThePackagesWheelControlAlike) {
  auto* control = picture->AddComponent<platform::VehicleWheelControl>();
  wheel->SetEnabled(false);  // so that it feeds the control nothing
  engine.ui().PointerDown(0, OnCircle(0));
  engine.ui().PointerMove(0, OnCircle(10));
  Frames(1);
  EXPECT_TRUE(wheel->isPressed());
  EXPECT_EQ(wheel->touchPos, OnCircle(10));
  EXPECT_TRUE(control->pressed());
  EXPECT_GT(control->input, 0);
}

TEST(SteeringWheelType, EveryStateValueIsReadableAndTheQuestionsAreOperations) {
  const platform::ComponentType& type = platform::TypeOf<game::SteeringWheel>();
  for (const char* name : {"wheelRect", "canvasGroup", "wheelAngle", "wheelTempAngle", "wheelNewAngle", "isHold",
                           "wheelCenter", "touchPos", "eventTrigger", "useless"}) {
    const platform::FieldInfo* field = type.FindField(name);
    ASSERT_NE(field, nullptr) << name;
    EXPECT_FALSE(field->isSetting) << name;
  }
  for (const char* name : {"steeringWheel", "maxAngle", "wheelFreeSpeed", "centerDeadZoneRadius", "defaultAlpha",
                           "activeAlpha", "Interactable"}) {
    const platform::FieldInfo* field = type.FindField(name);
    ASSERT_NE(field, nullptr) << name;
    EXPECT_TRUE(field->isSetting) << name;
  }
  for (const char* name : {"GetInput", "GetAngle", "isPressed", "SetControlType", "SetupListeners"})
    EXPECT_NE(type.FindMessage(std::string_view(name)), nullptr) << name;
}

// ---- the wheel steers the car ----------------------------------------------------

class WheelSteersTheCar : public free_ride_testing::FreeRideScene {
 protected:
  // The free-ride wheel panel with the drawn wheel on the package's wheel control.
  void LoadWithDrawnWheel() {
    Load([this] {
      GameObject& object = wheel->gameObject();
      object.AddComponent<platform::GroupOpacity>();
      object.AddComponent<platform::PointerRelay>();
      drawn = object.AddComponent<game::SteeringWheel>();
      drawn->steeringWheel = object.GetComponent<platform::Image>();
    });
    Click(&toggles[2]->gameObject());  // the wheel scheme
  }
  Vec2 OnWheel(float degrees) {
    const float r = degrees * platform::mathf::kDeg2Rad;
    return ScreenOf(wheel) + Vec2{std::sin(r), std::cos(r)} * 80;
  }
  game::SteeringWheel* drawn = nullptr;
};

TEST_F(WheelSteersTheCar, GasWithOneFingerAndTheWheelWithAnotherTurnTheCarRight) {
  LoadWithDrawnWheel();
  ASSERT_TRUE(wheel->gameObject().activeInHierarchy());
  Down(&gas->gameObject(), 0);
  Frames(90);
  const platform::Vec3 headingBefore = cars[0]->transform().forward();

  engine.ui().PointerDown(1, OnWheel(0));
  Frames(1);
  for (int degrees = 10; degrees <= 90; degrees += 10) {
    engine.ui().PointerMove(1, OnWheel(static_cast<float>(degrees)));
    Frames(1);
  }
  Frames(2);  // the panel reads the wheel control, then the controller copies the panel
  EXPECT_EQ(drawn->GetInput(), 0.18f);
  EXPECT_EQ(wheel->input, 0.18f) << "the package's control takes the drawn wheel's input";
  EXPECT_TRUE(wheel->fedFromOutside());
  EXPECT_EQ(buttons->steeringWheelInput, 0.18f);
  EXPECT_EQ(controllers[0]->steerInput, 0.18f);
  EXPECT_EQ(controllers[0]->gasInput, 1);

  Frames(60);
  const platform::Vec3 heading = cars[0]->transform().forward();
  EXPECT_GT(platform::Dot(heading, platform::Cross(platform::Vec3::Up(), headingBefore)), 0.05f)
      << "turned towards its right";
  EXPECT_NEAR(wheel->transform().eulerAngles().z, 360 - 90, 0.05f) << "the picture shows the drawn wheel";

  // Let go, the drawn wheel returns, and with it the car's steering.
  engine.ui().PointerUp(1, OnWheel(90));
  Frames(12);
  EXPECT_EQ(drawn->wheelAngle, 0);
  EXPECT_EQ(controllers[0]->steerInput, 0);
}

TEST_F(WheelSteersTheCar, AHiddenWheelNoLongerSteers) {
  LoadWithDrawnWheel();
  engine.ui().PointerDown(1, OnWheel(0));
  Frames(1);
  for (int degrees = 10; degrees <= 50; degrees += 10) {
    engine.ui().PointerMove(1, OnWheel(static_cast<float>(degrees)));
    Frames(1);
  }
  Frames(2);
  ASSERT_EQ(controllers[0]->steerInput, 0.1f);
  Click(&toggles[0]->gameObject());  // the tilt scheme
  Frames(2);
  EXPECT_FALSE(wheel->gameObject().activeInHierarchy());
  EXPECT_EQ(controllers[0]->steerInput, 0);
}

}  // namespace
