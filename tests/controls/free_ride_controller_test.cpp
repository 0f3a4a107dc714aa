/*
 * Follows the free-ride controller from scene start to scene change. Each frame it copies the
 * values in `buttons` to the chosen car's drive controller, and state flows back from that
 * controller to the speed text and the light button colours. Pausing works through the engine's
 * time scale and audio, which belong to the engine and not to the scene, so starting and leaving a
 * scene must both put them right. The selected car and the level to reload pass through the
 * preferences store.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "free_ride_fixture.h"
#include "platform/engine/engine.h"

namespace free_ride_testing {
namespace {

using State = platform::VehicleIndicatorState;

class FreeRideControllerTest : public FreeRideScene {
 protected:
  // Car 0 whichever car is selected, so tests that choose another use controllers[1]. Null until
  // Load has run.
  platform::VehicleController& Car() { return *controllers[0]; }
  platform::PrefsStore& Store() { return platform::PrefsStore::Current(); }
  // The float comparison is relative to the size of the values, so it tells the tiny frozen scale
  // from a true 0 as well as from 1.
  void ExpectFrozen(bool frozen) {
    EXPECT_FLOAT_EQ(engine.time().timeScale(), frozen ? kFrozen : 1.0f);
    EXPECT_EQ(engine.audio().paused(), frozen);
  }
  // Runs frames until the next one shows a speed readout.
  void ToTheFrameBeforeAReadout() {
    while (game->showSpeedCounter != 5) Frames(1);
  }
};

// ---- start ------------------------------------------------------------------------

TEST_F(FreeRideControllerTest, TheFirstFrameResumesTheGameAndTheControllerIsMobile) {
  // Imitates an engine left slowed and silent by an earlier scene; the first frame has to undo
  // both.
  engine.time().SetTimeScale(0.25f);
  engine.audio().SetPaused(true);
  Load();
  ExpectFrozen(false);
  EXPECT_EQ(platform::VehicleSettings::Current().controllerType, platform::VehicleControllerType::Mobile);
  // None of the links checked from here on are set by the fixture, which wires only the car list,
  // the start point and the panel into `game`. The objects must find each other during the load.
  EXPECT_EQ(game->guiCtrl.get(), gui);
  EXPECT_EQ(game->carController.get(), controllers[0]);
  EXPECT_EQ(game->GetPlayerCar(), cars[0]);
  EXPECT_EQ(carButtons->curCar.get(), cars[0]);
  EXPECT_EQ(gui->gameController.get(), game);
}

TEST_F(FreeRideControllerTest, TheSelectedCarIsSwitchedOnAtTheStartPointAndDriven) {
  // Car 1 is built inactive and car 0 active, so choosing index 1 has to switch one off and the
  // other on.
  Store().WriteInt("SelectedCarIndex", 1);
  Load();
  EXPECT_FALSE(cars[0]->activeSelf());
  EXPECT_TRUE(cars[1]->activeInHierarchy());
  EXPECT_EQ(game->carController.get(), controllers[1]);
  EXPECT_EQ(game->GetPlayerCar(), cars[1]);
  EXPECT_EQ(carButtons->curCar.get(), cars[1]);
  EXPECT_EQ(cars[1]->transform().position(), (Vec3{10, 0, 20}));
  // Near and not equal, because the angle is worked back from a rotation.
  EXPECT_NEAR(cars[1]->transform().eulerAngles().y, 90, 1e-3);
}

TEST_F(FreeRideControllerTest, AStoredIndexOutsideTheCarsFallsBackToTheFirstCar) {
  // Only indices 0 and 1 exist.
  Store().WriteInt("SelectedCarIndex", 7);
  Load();
  EXPECT_TRUE(cars[0]->activeInHierarchy());
  EXPECT_FALSE(cars[1]->activeSelf());
  EXPECT_EQ(game->carController.get(), controllers[0]);
}

TEST_F(FreeRideControllerTest, WithoutACarListTheSceneDriveControllerIsUsedWhereverItSits) {
  // The cars come after the main object here, so they are not yet active when it is created.
  carsLast = true;
  // With the list empty the controller has to search the scene. Car 0 is the one to find, since
  // car 1 is built inactive.
  Load([this] { game->cars.clear(); });
  EXPECT_EQ(game->carController.get(), controllers[0]);
}

// ---- feeding the controls -----------------------------------------------------------

TEST_F(FreeRideControllerTest, TheControlsAreCopiedEveryFrameAndTheSteeringSumIsNotClamped) {
  struct Case {
    float right, left, wheel, gyro, steer;
  };
  // The steering is right - left + wheel + gyro. The first row gives 1 - 0 + 0.8 + 0.7 = 2.5, the
  // second 0 - 1 - 1 - 0.5 = -2.5, and the third 0.5 - 0.25 = 0.25. The first two would stop at 1
  // and -1 if the sum were clamped.
  const Case cases[] = {
      {1, 0, 0.8f, 0.7f, 2.5f},
      {0, 1, -1, -0.5f, -2.5f},
      {0.5f, 0.25f, 0, 0, 0.25f},
  };
  Load();
  buttons->SetEnabled(false);  // its values are set by hand here
  for (const Case& c : cases) {
    buttons->rightInput = c.right;
    buttons->leftInput = c.left;
    buttons->steeringWheelInput = c.wheel;
    buttons->gyroInput = c.gyro;
    buttons->gasInput = 0.6f;
    buttons->brakeInput = 0.3f;
    buttons->handbrakeInput = 0.9f;
    buttons->NOSInput = 2.5f;
    Car().readUserInput = false;
    Frames(1);
    EXPECT_FLOAT_EQ(Car().steerInput, c.steer);
    EXPECT_FLOAT_EQ(Car().gasInput, 0.6f);
    EXPECT_FLOAT_EQ(Car().brakeInput, 0.3f);
    EXPECT_FLOAT_EQ(Car().handbrakeInput, 0.9f);
    EXPECT_FLOAT_EQ(Car().boostInput, 2.5f);
    EXPECT_FALSE(Car().readUserInput);  // the other inputs are left alone
  }
}

TEST_F(FreeRideControllerTest, TiltingInTheAccelerometerSchemeSteersBeyondFullLock) {
  Load();
  Click(&toggles[0]->gameObject());
  // A tilt of 1 times a sensitivity of 2 gives 2, twice full lock.
  platform::VehicleSettings::Current().accelerometerSensitivity = 2;
  engine.input().SetAcceleration({1, 0, 0});
  // Two frames let the tilt reach the panel and then the car, whichever of them updates first
  // within a frame.
  Frames(2);
  EXPECT_FLOAT_EQ(Car().steerInput, 2);
}

TEST_F(FreeRideControllerTest, HoldingTheGasDrivesTheCarAndTheReadoutFollows) {
  Load();
  // The readout refreshes on every sixth frame, so six frames are sure to contain one refresh.
  Frames(6);
  EXPECT_EQ(speedText->text, "0");
  EXPECT_TRUE(resetBtn->activeSelf());
  Down(&gas->gameObject());
  Frames(120);
  Up(&gas->gameObject());
  EXPECT_GT(Car().speedKmh(), 20);
  // The text may lag the car by up to five frames, so it is held to the same threshold and not
  // compared with the current speed.
  EXPECT_GT(std::stoi(speedText->text), 20);
  EXPECT_TRUE(resetBtn->activeSelf());  // free ride offers the reset at any speed
  EXPECT_GT(cars[0]->transform().position().x, 10);  // the start point faces +x
}

// ---- speed readout ----------------------------------------------------------------

TEST_F(FreeRideControllerTest, TheReadoutRefreshesOnEverySixthFrameAndTheResetStaysOfferedAtAnySpeed) {
  Load();
  bodies[0]->isKinematic = true;  // the drive controller leaves it alone
  // Lines the counter up first, so the frame counts below fall exactly on and between refreshes.
  ToTheFrameBeforeAReadout();
  bodies[0]->velocity = {10, 5, 0};  // forward 10 m/s; motion along the car's up axis does not count
  // 10 m/s * 3.6 = 36 km/h. If the upward 5 m/s counted, the speed would be about 11.2 m/s and the
  // text 40.
  Frames(1);
  EXPECT_EQ(speedText->text, "36");
  EXPECT_TRUE(resetBtn->activeSelf());
  bodies[0]->velocity = {0.2f, 0, 0};
  // Frames one to five after a refresh keep the old text; the sixth changes it.
  Frames(5);
  EXPECT_EQ(speedText->text, "36");
  Frames(1);
  EXPECT_EQ(speedText->text, "1");  // 0.72 km/h, rounded
  EXPECT_TRUE(resetBtn->activeSelf());
  // Unlike upward motion, sliding counts in full: 5 m/s * 3.6 = 18.
  bodies[0]->velocity = {0, 0, 5};  // sideways
  Frames(6);
  EXPECT_EQ(speedText->text, "18");
  EXPECT_TRUE(resetBtn->activeSelf());
}

TEST_F(FreeRideControllerTest, ResetPutsTheCarUprightOnItsHeadingOneUnitFurtherOnEachAxis) {
  Load();
  cars[0]->transform().SetPosition({3, 4, 5});
  // Pitch 25 and roll 15 must vanish while the heading of 70 survives.
  cars[0]->transform().SetEulerAngles({25, 70, 15});
  Click(resetBtn);
  const Vec3 p = cars[0]->transform().position();
  EXPECT_NEAR(p.x, 4, 1e-4);
  EXPECT_NEAR(p.y, 5, 1e-4);
  EXPECT_NEAR(p.z, 6, 1e-4);
  const Vec3 up = cars[0]->transform().up();
  EXPECT_NEAR(up.y, 1, 1e-4);
  const Vec3 forward = cars[0]->transform().forward();
  // Rebuilds the heading from the forward vector: 0 degrees lies along +z and 90 along +x, the
  // same sense as the y Euler angle.
  EXPECT_NEAR(std::atan2(forward.x, forward.z) * 180 / 3.14159265f, 70, 0.05);
}

// ---- pause, restart, menu ------------------------------------------------------------

TEST_F(FreeRideControllerTest, TheBackKeyFreezesBehindThePauseMenuAndBringsTheGameBack) {
  Load();
  BackKey();
  EXPECT_TRUE(game->isPause);
  ExpectFrozen(true);
  EXPECT_TRUE(pauseMenu->activeSelf());
  EXPECT_FALSE(btnPause->activeSelf());
  const Vec3 before = cars[0]->transform().position();
  // At normal speed 60 frames would carry the car about 10 m. At a scale of 1e-9 it moves some
  // 1e-8 m, far below the tolerance.
  bodies[0]->velocity = {10, 0, 0};
  Frames(60);
  EXPECT_NEAR(cars[0]->transform().position().x, before.x, 1e-3);
  BackKey();
  EXPECT_FALSE(game->isPause);
  ExpectFrozen(false);
  EXPECT_FALSE(pauseMenu->activeSelf());
  EXPECT_TRUE(btnPause->activeSelf());
}

TEST_F(FreeRideControllerTest, PauseTimeAndUnpauseTimeLeaveTheMenuAlone) {
  Load();
  game->PauseTime();
  ExpectFrozen(true);
  EXPECT_FALSE(game->isPause);
  EXPECT_FALSE(pauseMenu->activeSelf());
  game->UnpauseTime();
  ExpectFrozen(false);
  // Now the other way round: after a real pause, UnpauseTime restarts the clock but leaves the
  // flag and the menu as they were.
  Click(btnPause);
  game->UnpauseTime();
  EXPECT_TRUE(game->isPause);
  EXPECT_TRUE(pauseMenu->activeSelf());
}

TEST_F(FreeRideControllerTest, RestartStoresThisSceneBeforeTheLoadingSceneIsBuilt) {
  // A marker that no stored level equals, so a scene that was never built cannot pass for one that
  // read an empty value.
  std::string storedWhenBuilt = "(not built)";
  // The builder runs at the moment the scene is made, so it captures what a loading scene would
  // find in the store.
  engine.RegisterScene("Preview", [&](platform::Engine&) { storedWhenBuilt = Store().ReadString("playerLevel", ""); });
  Load();
  game->SetPause();
  game->OnBtnRestart();
  ExpectFrozen(false);
  EXPECT_EQ(Store().ReadString("playerLevel", ""), "freeride");
  // The scene change takes effect in this frame. Afterwards only the engine and the store are
  // read, as `game` belonged to the replaced scene.
  Frames(1);
  EXPECT_EQ(storedWhenBuilt, "freeride");
  EXPECT_EQ(engine.sceneName(), "Preview");
}

TEST_F(FreeRideControllerTest, TheMenuButtonResumesAndStoresNothing) {
  engine.RegisterScene("Menu", [](platform::Engine&) {});
  Load();
  game->SetPause();
  game->OnBtnMenu();
  ExpectFrozen(false);
  Frames(1);
  EXPECT_EQ(engine.sceneName(), "Menu");
  // Asks for the key itself, because an empty string read back could also mean a stored empty
  // value.
  EXPECT_FALSE(Store().Contains("playerLevel"));
}

// ---- lights ---------------------------------------------------------------------------

TEST_F(FreeRideControllerTest, TheIndicatorButtonsSwitchTheStateOrBackToOff) {
  enum Op { Left, Right, Hazard };
  struct Case {
    const char* name;
    std::vector<Op> ops;
    State state;
  };
  // One rule covers the rows: the button of the current state switches to Off, and another button
  // replaces the state outright. So left then hazard gives All, and hazard then left gives Left.
  const Case cases[] = {
      {"left", {Left}, State::Left},
      {"left twice", {Left, Left}, State::Off},
      {"right", {Right}, State::Right},
      {"left then right", {Left, Right}, State::Right},
      {"hazard", {Hazard}, State::All},
      {"hazard twice", {Hazard, Hazard}, State::Off},
      {"hazard then left", {Hazard, Left}, State::Left},
      {"left then hazard", {Left, Hazard}, State::All},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The scene is loaded once for all rows, so each has to start from Off.
    Car().indicatorState = State::Off;
    for (Op op : c.ops) {
      if (op == Left) game->OnBtnLeftLight();
      if (op == Right) game->OnBtnRightLight();
      if (op == Hazard) game->OnBtnEmergency();
    }
    EXPECT_EQ(Car().indicatorState, c.state);
  }
}

TEST_F(FreeRideControllerTest, TheLightButtonColoursFollowTheDriveControllerWhateverChangedIt) {
  Load();
  struct Case {
    State state;
    bool highBeam;
    Color left, hazard, right, front;
  };
  // All lights the hazard button alone, not left and right as well. The last row repeats the first
  // to show that lit colours are taken back.
  const Case cases[] = {
      {State::Off, false, kInactive, kInactive, kInactive, kInactive},
      {State::Left, false, kTurn, kInactive, kInactive, kInactive},
      {State::Right, true, kInactive, kInactive, kTurn, kHighBeam},
      {State::All, true, kInactive, kHazard, kInactive, kHighBeam},
      {State::Off, false, kInactive, kInactive, kInactive, kInactive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // Set on the car directly, past the buttons, so the colours can only come from reading the
    // drive controller.
    Car().indicatorState = c.state;
    Car().highBeam = c.highBeam;
    Frames(1);
    EXPECT_EQ(lightBackgrounds[0]->color, c.left);
    EXPECT_EQ(lightBackgrounds[1]->color, c.hazard);
    EXPECT_EQ(lightBackgrounds[2]->color, c.right);
    EXPECT_EQ(lightBackgrounds[3]->color, c.front);
  }
}

TEST_F(FreeRideControllerTest, ALightButtonWorksTheDriveControllerAndTheCarsLampsAlike) {
  Load();
  // One tap runs two handlers, one for `game` and one for `carButtons`; the checks below look at
  // the results of both.
  Click(lightButtons[1]);
  EXPECT_EQ(Car().indicatorState, State::All);
  EXPECT_TRUE(lights[0]->emergencyLightOn);
  EXPECT_EQ(lightBackgrounds[1]->color, kHazard);
  Click(lightButtons[0]);
  EXPECT_EQ(Car().indicatorState, State::Left);
  EXPECT_TRUE(lights[0]->leftLightOn);
  EXPECT_FALSE(lights[0]->rightLightOn);
  EXPECT_EQ(lightBackgrounds[0]->color, kTurn);
  EXPECT_EQ(lightBackgrounds[1]->color, kInactive);
  Click(lightButtons[3]);
  EXPECT_TRUE(Car().highBeam);
  EXPECT_TRUE(lights[0]->frontLightOn);
  EXPECT_EQ(lightBackgrounds[3]->color, kHighBeam);
  // The head lamp was built with the off material, so this shows that it was really swapped.
  EXPECT_EQ(MaterialOf(lamps[0].head), lampOn);
}

// ---- horn -----------------------------------------------------------------------------

TEST_F(FreeRideControllerTest, TheHornSoundsWhileItsButtonIsHeldAndIsFoundOnce) {
  Load();
  game::Horn* carHorn = cars[0]->GetComponent<game::Horn>();
  game->OnBtnHornUp();  // nothing found yet: nothing happens
  EXPECT_FALSE(game->horn);
  // The first press looks the horn up. Down and Up are used apart because Click would press and
  // release within one frame.
  Down(hornButton);
  EXPECT_EQ(game->horn.get(), carHorn);
  EXPECT_TRUE(carHorn->IsPlaying());
  EXPECT_TRUE(carHorn->source->loop);
  // 200 frames are about 3.3 s against a clip of 1.2 s.
  Frames(200);  // longer than the clip: it loops
  EXPECT_TRUE(carHorn->IsPlaying());
  Up(hornButton);
  EXPECT_FALSE(carHorn->IsPlaying());
  // A second horn on the car now would not be taken: the first one is kept.
  cars[0]->AddComponent<game::Horn>()->defaultHorn = hornClip;
  Down(hornButton);
  EXPECT_EQ(game->horn.get(), carHorn);
  EXPECT_TRUE(carHorn->IsPlaying());
}

}  // namespace
}  // namespace free_ride_testing
