/*
 * Checks how the driving inputs travel from an on-screen panel into the cars. Tests write a
 * panel's fields directly, run a frame and read the inputs of the cars. In that frame the first
 * shown panel of the list is copied into the cars that are active, enabled and read the user's
 * input, while other cars keep what they had. Which panel is shown and which cars qualify is
 * looked at anew as frames go by, so both can change during a test.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/mobile_buttons.h"
#include "controls/player_car_input.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/core/value.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {

using platform::GameObject;
using platform::VehicleController;

// Two control panels and four cars: the player's (driving), one switched off,
// one that does not read the user's input and one whose drive controller is
// disabled. The panels' own frames are off, so their inputs stay as set.
class PlayerCarInputTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60;
  static constexpr float kOwn = 0.125f;  // an input value no panel gives

  void SetUp() override {
    for (int i = 0; i < 2; ++i) panels[i] = Panel("Panel" + std::to_string(i));
    for (int i = 0; i < 4; ++i) cars[i] = Car("Car" + std::to_string(i));
    // These three exclusions are in place before the first frame, when the cars are found, so each
    // car is found in the state its test starts from.
    cars[1]->gameObject().SetActive(false);
    cars[2]->readUserInput = false;
    cars[3]->SetEnabled(false);
    GameObject* main = engine.CreateObject("Main");
    input = main->AddComponent<game::PlayerCarInput>();
    // The order matters: of several shown panels the earlier one is used.
    input->mobileButtons = {panels[0], panels[1]};
  }

  game::MobileButtons* Panel(const std::string& name) {
    auto* panel = engine.CreateObject(name)->AddComponent<game::MobileButtons>();
    panel->SetEnabled(false);
    return panel;
  }
  VehicleController* Car(const std::string& name) {
    GameObject* car = engine.CreateObject(name);
    car->AddComponent<platform::RigidBody>();
    auto* controller = car->AddComponent<VehicleController>();
    // A mark for "nobody wrote here": a car that still reads kOwn after a frame was left alone,
    // while a released one reads 0.
    controller->gasInput = kOwn;
    return controller;
  }
  // The inputs all get different values, so a mix-up between two of them would show. Gas is a
  // parameter so that tests can tell the two panels apart.
  static void Press(game::MobileButtons& panel, float gas) {
    panel.gasInput = gas;
    panel.brakeInput = 0.3f;
    panel.rightInput = 1;
    panel.leftInput = 0.25f;
    panel.steeringWheelInput = 0.75f;
    panel.gyroInput = 0.5f;
    panel.handbrakeInput = 0.9f;
    panel.NOSInput = 2.5f;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }

  platform::Engine engine;
  game::MobileButtons* panels[2] = {};
  VehicleController* cars[4] = {};
  game::PlayerCarInput* input = nullptr;
};

TEST_F(PlayerCarInputTest, TheFirstShownPanelDrivesOnlyActiveEnabledCarsThatReadTheUserInput) {
  // Hiding the first panel makes the search move on to the second.
  panels[0]->gameObject().SetActive(false);
  Press(*panels[1], 0.6f);
  Frames(1);
  EXPECT_EQ(input->ActivePanel(), panels[1]);
  const VehicleController& driven = *cars[0];
  EXPECT_FLOAT_EQ(driven.gasInput, 0.6f);
  EXPECT_FLOAT_EQ(driven.brakeInput, 0.3f);
  EXPECT_FLOAT_EQ(driven.steerInput, 2);  // 1 - 0.25 + 0.75 + 0.5, not clamped
  EXPECT_FLOAT_EQ(driven.handbrakeInput, 0.9f);
  EXPECT_FLOAT_EQ(driven.boostInput, 2.5f);
  for (int i = 1; i < 4; ++i) {
    EXPECT_FLOAT_EQ(cars[i]->gasInput, kOwn) << i;
    // Steering was never set on these cars, so it stays 0; the panel would have given 2.
    EXPECT_FLOAT_EQ(cars[i]->steerInput, 0) << i;
  }
}

TEST_F(PlayerCarInputTest, ACarHandedTheWheelLaterIsDrivenAndTheOldOneKeepsItsLastInputs) {
  Press(*panels[0], 0.6f);
  Frames(1);
  // Switched off at the first frame, the car was found all the same.
  cars[1]->gameObject().SetActive(true);
  engine.SendMessage(cars[0]->gameObject(), "ReadUserInput", platform::Value(false));
  engine.SendMessage(cars[1]->gameObject(), "ReadUserInput", platform::Value(true));
  // The panel's gas moves on from 0.6 so that the two cars can be told apart: the new driver gets
  // 1, and the old one keeps 0.6 instead of being reset.
  panels[0]->gasInput = 1;
  Frames(1);
  EXPECT_FLOAT_EQ(cars[1]->gasInput, 1);
  EXPECT_FLOAT_EQ(cars[0]->gasInput, 0.6f);
  // A drive controller enabled later is driven from then on.
  cars[3]->SetEnabled(true);
  Frames(1);
  EXPECT_FLOAT_EQ(cars[3]->gasInput, 1);
}

TEST_F(PlayerCarInputTest, TheFirstShownPanelInTheListWinsAndWithNoneShownTheCarIsReleased) {
  // Different gas values show which panel was used: 0.6 for the first, 0.8 for the second.
  Press(*panels[0], 0.6f);
  Press(*panels[1], 0.8f);
  Frames(1);
  EXPECT_FLOAT_EQ(cars[0]->gasInput, 0.6f);
  panels[0]->gameObject().SetActive(false);
  Frames(1);
  EXPECT_FLOAT_EQ(cars[0]->gasInput, 0.8f);
  panels[1]->gameObject().SetActive(false);
  Frames(1);
  EXPECT_EQ(input->ActivePanel(), nullptr);
  const VehicleController& released = *cars[0];
  EXPECT_FLOAT_EQ(released.gasInput, 0);
  EXPECT_FLOAT_EQ(released.brakeInput, 0);
  EXPECT_FLOAT_EQ(released.steerInput, 0);
  EXPECT_FLOAT_EQ(released.handbrakeInput, 0);
  // Released means neutral, and for boost that is 1, not 0.
  EXPECT_FLOAT_EQ(released.boostInput, 1);
  EXPECT_FLOAT_EQ(cars[2]->gasInput, kOwn);  // not the player's: left alone
}

}  // namespace
