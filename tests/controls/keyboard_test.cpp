// The desktop keyboard in the play scenes: the driving keys add into the
// drive panel's inputs, the light, horn and camera keys press what their
// buttons press, and a car that does not read the user's input ignores them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/player_car_input.h"
#include "free_ride_fixture.h"
#include "platform/engine/engine.h"
#include "support/case_names.h"

namespace free_ride_testing {
namespace {

using platform::VehicleIndicatorState;

// The scene controller copies the panel into the car before the panel reads
// its controls, so the car has what was held a frame later.
class KeyboardTest : public FreeRideScene {
 protected:
  // Returns with the key still down, so a test can run more frames or add a second key before it
  // calls Release.
  void Hold(const std::string& key) {
    engine.input().SetKeyDown(key);
    Frames(2);
  }
  void Release(const std::string& key) {
    engine.input().SetKeyUp(key);
    Frames(2);
  }
  // Presses and lets go over four frames, so two taps of one key arrive as two separate presses.
  void Tap(const std::string& key) {
    Hold(key);
    Release(key);
  }
  // The tests call Load() before they use this, as it indexes the fixture's list of controllers.
  platform::VehicleController& Car() { return *controllers[0]; }
};

// ---- driving keys -------------------------------------------------------------------

struct DrivingKey {
  // A row with several keys is a chord: they go down together, before any frame runs.
  std::vector<std::string> keys;
  // The car's inputs expected while the keys are held. Steer is signed, -1 for left and 1 for
  // right, and boost rests at 1 rather than 0.
  float gas, brake, steer, handbrake, boost;
};

class DrivingKeys : public KeyboardTest, public ::testing::WithParamInterface<DrivingKey> {};

// The steering keys ramp up and down as their arrows do (a quarter of a
// second each way here); the arrows turn the wheels less as the car speeds up.
TEST_P(DrivingKeys, DriveTheCarFullyWhileHeldAndLetGoWhenReleased) {
  Load();
  for (const std::string& key : GetParam().keys) engine.input().SetKeyDown(key);
  Frames(20);
  EXPECT_FLOAT_EQ(Car().gasInput, GetParam().gas);
  EXPECT_FLOAT_EQ(Car().brakeInput, GetParam().brake);
  EXPECT_NEAR(Car().steerInput, GetParam().steer * game::MobileButtons::ArrowSteerShare(Car().speedKmh()), 0.02);
  EXPECT_FLOAT_EQ(Car().handbrakeInput, GetParam().handbrake);
  EXPECT_FLOAT_EQ(Car().boostInput, GetParam().boost);
  for (const std::string& key : GetParam().keys) engine.input().SetKeyUp(key);
  Frames(20);
  EXPECT_FLOAT_EQ(Car().gasInput, 0);
  EXPECT_FLOAT_EQ(Car().brakeInput, 0);
  EXPECT_FLOAT_EQ(Car().steerInput, 0);
  EXPECT_FLOAT_EQ(Car().handbrakeInput, 0);
  EXPECT_FLOAT_EQ(Car().boostInput, 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, DrivingKeys,
                         ::testing::Values(DrivingKey{{"Up"}, 1, 0, 0, 0, 1}, DrivingKey{{"W"}, 1, 0, 0, 0, 1},
                                           DrivingKey{{"Down"}, 0, 1, 0, 0, 1}, DrivingKey{{"S"}, 0, 1, 0, 0, 1},
                                           DrivingKey{{"Left"}, 0, 0, -1, 0, 1}, DrivingKey{{"A"}, 0, 0, -1, 0, 1},
                                           DrivingKey{{"Right"}, 0, 0, 1, 0, 1}, DrivingKey{{"D"}, 0, 0, 1, 0, 1},
                                           DrivingKey{{"Space"}, 0, 0, 0, 1, 1},
                                           DrivingKey{{"Left Shift"}, 0, 0, 0, 0, 2.5f},
                                           DrivingKey{{"W", "Left", "Left Shift"}, 1, 0, -1, 0, 2.5f},
                                           DrivingKey{{"Up", "Down"}, 0, 0, 0, 0, 1}),
                         [](const ::testing::TestParamInfo<DrivingKey>& p) { return testing_support::CaseName(p.param.keys); });

TEST_F(KeyboardTest, AKeyAndItsOnScreenControlHeldTogetherCountOnce) {
  Load();
  Down(&gas->gameObject());
  Frames(30);
  ASSERT_FLOAT_EQ(buttons->gasInput, 1);
  Hold("W");
  EXPECT_FLOAT_EQ(Car().gasInput, 1);
  Hold("Left");
  Down(&left->gameObject(), 1);
  Frames(30);
  EXPECT_FLOAT_EQ(buttons->leftInput, 1);
}

TEST_F(KeyboardTest, SteeringKeysAddToTheWheelInEveryScheme) {
  Load();
  chooser->SetControlType(game::ToggleControls::STEERING_WHEEL);  // the arrows are hidden
  wheel->SetEnabled(false);
  wheel->input = 0.25f;
  Hold("Right");
  Frames(20);
  EXPECT_FLOAT_EQ(Car().steerInput, 1.25f);
  EXPECT_FLOAT_EQ(buttons->rightInput, 1);
}

TEST_F(KeyboardTest, SteeringKeysRampAsTheirArrowsDoInEveryScheme) {
  Load();
  right->rampUp = 5;
  right->rampDown = 10;
  for (int scheme : {game::ToggleControls::ARROWS, game::ToggleControls::STEERING_WHEEL}) {
    chooser->SetControlType(scheme);
    engine.input().SetKeyDown("Right");
    Frames(6);
    EXPECT_NEAR(buttons->rightInput, 0.5f, 0.01f) << scheme;
    Frames(6);
    EXPECT_FLOAT_EQ(buttons->rightInput, 1) << scheme;
    engine.input().SetKeyUp("Right");
    Frames(3);
    EXPECT_NEAR(buttons->rightInput, 0.5f, 0.01f) << scheme;
    Frames(3);
    EXPECT_FLOAT_EQ(buttons->rightInput, 0) << scheme;
  }
  // Frozen, the ramp stands still.
  engine.time().SetTimeScale(kFrozen);
  engine.input().SetKeyDown("Right");
  Frames(30);
  EXPECT_NEAR(buttons->rightInput, 0, 1e-6);
}

// The arrows' share of full steering at the car's ground speed; the wheel's
// input reaches the car whole.
TEST_F(KeyboardTest, TheArrowsTurnTheWheelsLessTheFasterTheCarGoes) {
  struct Case {
    float kmh, share;
  };
  Load();
  platform::RigidBody* body = Car().body();
  body->isKinematic = true;
  for (const Case c : {Case{0, 1}, Case{30, 0.7f}, Case{60, 0.4f}, Case{65, 0.35f}, Case{120, 0.35f}}) {
    body->velocity = Car().transform().forward() * (c.kmh / 3.6f);
    Hold("Right");
    Frames(20);
    EXPECT_NEAR(Car().steerInput, c.share, 0.001f) << c.kmh;
    engine.input().SetKeyUp("Right");
    chooser->SetControlType(game::ToggleControls::STEERING_WHEEL);
    wheel->SetEnabled(false);
    wheel->input = 0.5f;
    Frames(20);
    EXPECT_NEAR(Car().steerInput, 0.5f, 0.001f) << c.kmh;
    wheel->input = 0;
    chooser->SetControlType(game::ToggleControls::ARROWS);
  }
}

TEST_F(KeyboardTest, AHiddenPanelReadsNoKeys) {
  Load();
  // Hidden before the key goes down, so the panel has no earlier gas value that could linger.
  buttons->gameObject().SetActive(false);
  Hold("W");
  EXPECT_FLOAT_EQ(buttons->gasInput, 0);
}

// ---- light, horn and camera keys ------------------------------------------------------

TEST_F(KeyboardTest, LightKeysWorkTheLightStateAndTheLampsAsTheirButtonsDo) {
  // One tap of L has to reach the car's state, the light component, the lamp's material and the
  // beam object; the second tap undoes it.
  Load();
  Tap("L");
  EXPECT_TRUE(Car().highBeam);
  EXPECT_TRUE(lights[0]->frontLightOn);
  EXPECT_EQ(MaterialOf(lamps[0].head), lampOn);
  EXPECT_TRUE(lamps[0].beam1->activeSelf());
  Tap("L");
  EXPECT_FALSE(Car().highBeam);
  EXPECT_EQ(MaterialOf(lamps[0].head), lampOff);

  // The rows run in order on one scene, each starting from what the row before left. E therefore
  // moves from left to right with no off between, and the second X clears the hazard lights the
  // first one set.
  struct Case {
    const char* key;
    VehicleIndicatorState state;
    bool left, right, hazard;
  };
  const Case cases[] = {
      {"Q", VehicleIndicatorState::Left, true, false, false},
      {"E", VehicleIndicatorState::Right, false, true, false},
      {"X", VehicleIndicatorState::All, true, true, true},
      {"X", VehicleIndicatorState::Off, false, false, false},
  };
  for (const Case& c : cases) {
    Tap(c.key);
    EXPECT_EQ(Car().indicatorState, c.state) << c.key;
    EXPECT_EQ(lights[0]->leftLightOn, c.left) << c.key;
    EXPECT_EQ(lights[0]->rightLightOn, c.right) << c.key;
    EXPECT_EQ(lights[0]->emergencyLightOn, c.hazard) << c.key;
  }
}

TEST_F(KeyboardTest, HeldDownALightKeyPressesOnce) {
  Load();
  // Q stays down for 32 frames in all, so a key that pressed anew in each frame would press 32
  // times.
  Hold("Q");
  Frames(30);
  EXPECT_EQ(Car().indicatorState, VehicleIndicatorState::Left);
  EXPECT_TRUE(lights[0]->leftLightOn);
}

TEST_F(KeyboardTest, TheHornSoundsWhileHIsHeld) {
  Load();
  game::Horn* horn = cars[0]->GetComponent<game::Horn>();
  Hold("H");
  Frames(120);
  EXPECT_TRUE(horn->IsPlaying());
  // Looping is checked as well, because a clip played once would end however long the key is held.
  EXPECT_TRUE(horn->source->loop);
  Release("H");
  EXPECT_FALSE(horn->IsPlaying());
}

TEST_F(KeyboardTest, CSwitchesTheCameraToItsNextView) {
  Load();
  ASSERT_EQ(camera->view(), 0);
  Hold("C");
  // Ten more frames with C down must not move on to a further view. The release must not either,
  // or the tap that follows would not end at view 2.
  Frames(10);
  EXPECT_EQ(camera->view(), 1);
  Release("C");
  Tap("C");
  EXPECT_EQ(camera->view(), 2);
}

TEST_F(KeyboardTest, ACarThatDoesNotReadTheUsersInputIgnoresTheLightAndHornKeys) {
  Load();
  game::Horn* horn = cars[0]->GetComponent<game::Horn>();
  Hold("H");
  // The horn has to be sounding before the flag is cleared, otherwise its silence after the
  // release would prove nothing.
  ASSERT_TRUE(horn->IsPlaying());
  Car().readUserInput = false;
  // Held before, the horn still stops when let go.
  Release("H");
  EXPECT_FALSE(horn->IsPlaying());
  // Each key is tapped just once, since a second tap of L or X would switch its lights off again
  // and hide that the key had worked.
  for (const char* key : {"L", "Q", "E", "X"}) Tap(key);
  Hold("H");
  EXPECT_FALSE(horn->IsPlaying());
  EXPECT_FALSE(Car().highBeam);
  EXPECT_EQ(Car().indicatorState, VehicleIndicatorState::Off);
  EXPECT_FALSE(lights[0]->frontLightOn);
  EXPECT_FALSE(lights[0]->leftLightOn || lights[0]->rightLightOn || lights[0]->emergencyLightOn);
}

// ---- the mission scene's hand-over ------------------------------------------------------

// The mission scene feeds the shown panel into every car that reads the
// user's input; the car a mission took the wheel from does not.
TEST(MissionKeyboard, ACarThatDoesNotReadTheUsersInputIgnoresTheKeys) {
  platform::Engine engine;
  auto* panel = engine.CreateObject("Panel")->AddComponent<game::MobileButtons>();
  auto car = [&](const std::string& name) {
    platform::GameObject* object = engine.CreateObject(name);
    object->AddComponent<platform::RigidBody>();
    return object->AddComponent<platform::VehicleController>();
  };
  platform::VehicleController* handedOver = car("Player");
  platform::VehicleController* driven = car("Found");
  // Cleared before the first frame, so the zeros expected below cannot be leftovers from an
  // earlier drive.
  handedOver->readUserInput = false;
  engine.CreateObject("Main")->AddComponent<game::PlayerCarInput>()->mobileButtons = {panel};

  engine.input().SetKeyDown("W");
  engine.input().SetKeyDown("Space");
  for (int i = 0; i < 60; ++i) engine.Frame(FreeRideScene::kDt);
  // The car that does read the input is the control: without it, the zeros below would also pass
  // if the keys reached no car at all.
  EXPECT_FLOAT_EQ(driven->gasInput, 1);
  EXPECT_FLOAT_EQ(driven->handbrakeInput, 1);
  EXPECT_FLOAT_EQ(handedOver->gasInput, 0);
  EXPECT_FLOAT_EQ(handedOver->handbrakeInput, 0);
  EXPECT_FLOAT_EQ(handedOver->speedKmh(), 0);
}

}  // namespace
}  // namespace free_ride_testing
