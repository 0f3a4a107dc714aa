/*
 * Checks the touch drive panel and the scheme chooser inside the free-ride scene. Widget inputs
 * are gathered once a frame into the fields of `buttons`, while the layout is rearranged by
 * RefreshControllersUI from the scheme in the shared vehicle settings. The chooser sits upstream
 * of both: a tap stores the number under "car_control_type", sets the scheme and rearranges the
 * panel. Tests therefore enter at one of three points: pointer events, widget inputs written by
 * hand, or settings and stored values.
 */
#include <gtest/gtest.h>

#include "free_ride_fixture.h"
#include "platform/engine/engine.h"
#include "platform/engine/behaviour.h"
#include "support/case_names.h"

namespace free_ride_testing {
namespace {

using Scheme = platform::VehicleControlScheme;

class DriveControlsTest : public FreeRideScene {
 protected:
  platform::VehicleSettings& Settings() { return platform::VehicleSettings::Current(); }
  // Takes the package's controls out of the frame, so their inputs stay as set.
  void HoldInputsStill() {
    // Call this after Load: until the scene is built these members are null, and the loop would
    // dereference them.
    platform::Component* controls[] = {gas, brake, left, right, handbrake, nos, wheel};
    for (platform::Component* c : controls) c->SetEnabled(false);
  }
  // Means something only after LoadRememberingHomes; with plain Load the two home fields hold no
  // recorded place.
  void ExpectHome() {
    EXPECT_EQ(ScreenOf(brake), brakeHome);
    EXPECT_EQ(ScreenOf(handbrake), handbrakeHome);
  }
  // Compares with where the arrows are now, which works while they are hidden too: brake on left,
  // handbrake on right.
  void ExpectOnArrowPlaces() {
    EXPECT_EQ(ScreenOf(brake), ScreenOf(left));
    EXPECT_EQ(ScreenOf(handbrake), ScreenOf(right));
  }
  // Looks at each object's own active flag, so a hidden parent would not change the result.
  void ExpectShown(bool wheelShown, bool arrowsShown) {
    EXPECT_EQ(wheel->gameObject().activeSelf(), wheelShown);
    EXPECT_EQ(left->gameObject().activeSelf(), arrowsShown);
    EXPECT_EQ(right->gameObject().activeSelf(), arrowsShown);
  }
  // The homes are read after Load has run the first frame, so they hold the layout that frame
  // applied. Nothing is stored beforehand in the tests that use this, which gives Arrows, the
  // scheme that leaves both pedals at home.
  void LoadRememberingHomes(const std::function<void()>& configure = {}) {
    Load(configure);
    brakeHome = ScreenOf(brake);
    handbrakeHome = ScreenOf(handbrake);
  }

  Vec2 brakeHome, handbrakeHome;
};

// ---- MobileButtons: inputs --------------------------------------------------------

TEST_F(DriveControlsTest, HeldPedalsRampTheirInputsAndReleasedOnesFallBack) {
  Load();
  Down(&gas->gameObject());
  // A second pointer, so that releasing pointer 0 from the gas leaves the handbrake held.
  Down(&handbrake->gameObject(), 1);
  // Half a second of frames is enough for the ramp to arrive, as the checks want the end values 1
  // and 0 and not something in between.
  Frames(30);
  EXPECT_FLOAT_EQ(buttons->gasInput, 1);
  EXPECT_FLOAT_EQ(buttons->handbrakeInput, 1);
  EXPECT_FLOAT_EQ(buttons->brakeInput, 0);
  Up(&gas->gameObject());
  Frames(30);
  EXPECT_FLOAT_EQ(buttons->gasInput, 0);
  EXPECT_FLOAT_EQ(buttons->handbrakeInput, 1);
}

TEST_F(DriveControlsTest, TheBoostInputIsTwoAndAHalfTimesTheButtonClampedToOneAndTwoAndAHalf) {
  Load();
  HoldInputsStill();
  // Both sides of the lower clamp are covered: 0.2 * 2.5 = 0.5 is raised to 1, 0.4 gives exactly
  // 1, and 0.6 gives 1.5. A full press gives 2.5, the upper end.
  const std::pair<float, float> cases[] = {{0, 1}, {0.2f, 1}, {0.4f, 1}, {0.6f, 1.5f}, {0.8f, 2}, {1, 2.5f}};
  for (auto [button, boost] : cases) {
    nos->input = button;
    Frames(1);
    EXPECT_FLOAT_EQ(buttons->NOSInput, boost) << "button input " << button;
  }
}

TEST_F(DriveControlsTest, TiltSteersOnlyInTheAccelerometerScheme) {
  Load();
  // Only x should count: 0.4 * 2.5 = 1, whereas y would give -2.5 and z 0.5, so reading a wrong
  // axis shows up.
  engine.input().SetAcceleration({0.4f, -1, 0.2f});
  Settings().accelerometerSensitivity = 2.5f;
  const std::pair<Scheme, float> cases[] = {
      {Scheme::Arrows, 0}, {Scheme::SteeringWheel, 0}, {Scheme::Accelerometer, 1}, {static_cast<Scheme>(7), 0}};
  for (auto [scheme, gyro] : cases) {
    // Written straight to the settings with no refresh of the panel: the tilt input follows the
    // scheme on the next frame by itself.
    Settings().controlScheme = scheme;
    Frames(1);
    EXPECT_FLOAT_EQ(buttons->gyroInput, gyro) << "scheme " << static_cast<int>(scheme);
  }
}

TEST_F(DriveControlsTest, TheWheelInputKeepsItsLastValueOnceNoWheelIsSet) {
  Load();
  HoldInputsStill();
  wheel->input = 0.7f;
  Frames(1);
  EXPECT_FLOAT_EQ(buttons->steeringWheelInput, 0.7f);
  buttons->steeringWheel = nullptr;
  // A new value on the detached wheel proves that 0.7 is kept and not read again.
  wheel->input = -0.2f;
  Frames(3);
  EXPECT_FLOAT_EQ(buttons->steeringWheelInput, 0.7f);
}

TEST_F(DriveControlsTest, MissingButtonsGiveNoInput) {
  Load();
  HoldInputsStill();
  // Full inputs on the detached widgets, so a zero below can only mean that they are no longer
  // read.
  gas->input = brake->input = left->input = right->input = handbrake->input = 1;
  buttons->gasButton = buttons->brakeButton = buttons->leftButton = buttons->rightButton = nullptr;
  buttons->handbrakeButton = buttons->NOSButton = nullptr;
  Frames(1);
  for (float input : {buttons->gasInput, buttons->brakeInput, buttons->leftInput, buttons->rightInput,
                      buttons->handbrakeInput})
    EXPECT_EQ(input, 0);
  // The boost rests at 1 and not 0, the same as for a button input of 0 after the clamp.
  EXPECT_EQ(buttons->NOSInput, 1);
}

// ---- MobileButtons: layout --------------------------------------------------------

TEST_F(DriveControlsTest, TheHomePlacesAreHiddenCopiesBesideTheButtons) {
  Load();
  // Asserted, not just expected, because the lines below dereference both copies.
  ASSERT_TRUE(buttons->originBrakeButton);
  ASSERT_TRUE(buttons->originHandbrakeButton);
  GameObject& brakeCopy = buttons->originBrakeButton->gameObject();
  EXPECT_FALSE(brakeCopy.activeSelf());
  EXPECT_EQ(brakeCopy.parent(), brake->gameObject().parent());
  // If the copy were the button itself, the position check below would compare it with itself and
  // always pass.
  EXPECT_NE(&brakeCopy, &brake->gameObject());
  EXPECT_EQ(buttons->originHandbrakeButton->gameObject().parent(), handbrake->gameObject().parent());
  EXPECT_EQ(buttons->originBrakeButton->position(), brake->transform().position());
  EXPECT_EQ(buttons->originHandbrakeButton->position(), handbrake->transform().position());
}

TEST_F(DriveControlsTest, TheLayoutFollowsTheSchemeAndTheAccelerometerTakesTheArrowsPlaces) {
  LoadRememberingHomes();
  struct Step {
    Scheme scheme;
    bool onArrows, wheelShown, arrowsShown;
  };
  // The pedals leave home and return twice, once through Arrows and once straight to
  // SteeringWheel, so a home place overwritten by the first move would be caught by the second
  // return.
  const Step steps[] = {
      {Scheme::Accelerometer, true, false, false}, {Scheme::Arrows, false, false, true},
      {Scheme::Accelerometer, true, false, false}, {Scheme::SteeringWheel, false, true, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE("scheme " + std::to_string(static_cast<int>(s.scheme)));
    Settings().controlScheme = s.scheme;
    buttons->RefreshControllersUI();
    if (s.onArrows) ExpectOnArrowPlaces();
    else ExpectHome();
    ExpectShown(s.wheelShown, s.arrowsShown);
  }
}

TEST_F(DriveControlsTest, AnUnknownSchemeLeavesThePanelAsItIs) {
  LoadRememberingHomes();
  // Start from the one layout that differs from home, so that a fallback to the default layout
  // would be noticed.
  Settings().controlScheme = Scheme::Accelerometer;
  buttons->RefreshControllersUI();
  Settings().controlScheme = static_cast<Scheme>(5);
  buttons->RefreshControllersUI();
  ExpectOnArrowPlaces();
  ExpectShown(false, false);
}

TEST_F(DriveControlsTest, DragModeHidesAllSteeringWhateverTheSchemeFromTheNextRefresh) {
  LoadRememberingHomes();
  Settings().controlScheme = Scheme::Accelerometer;
  buttons->RefreshControllersUI();
  buttons->DragMode = true;
  // No refresh has run since the flag was set, so the pedals must still be on the arrows' places.
  ExpectOnArrowPlaces();
  buttons->RefreshControllersUI();
  ExpectHome();
  ExpectShown(false, false);
  // This scheme would normally show the wheel; in drag mode it stays hidden.
  Settings().controlScheme = Scheme::SteeringWheel;
  buttons->RefreshControllersUI();
  ExpectShown(false, false);
}

TEST_F(DriveControlsTest, ChangeCameraStepsThePackagesCameraToItsNextView) {
  Load();
  // The fixture never sets `cam`, so this shows that the panel finds the scene's camera on its
  // own.
  ASSERT_EQ(buttons->cam.get(), camera);
  EXPECT_EQ(camera->view(), 0);
  buttons->ChangeCamera();
  EXPECT_EQ(camera->view(), 1);
}

// ---- ToggleControls ---------------------------------------------------------------

TEST_F(DriveControlsTest, TheFirstRunAppliesArrows) {
  // Set before the load to show that, with nothing stored, the chooser overrides the settings with
  // Arrows.
  Settings().controlScheme = Scheme::Accelerometer;
  LoadRememberingHomes();
  EXPECT_FALSE(toggles[0]->isOn);
  EXPECT_TRUE(toggles[1]->isOn);
  EXPECT_FALSE(toggles[2]->isOn);
  EXPECT_EQ(Settings().controlScheme, Scheme::Arrows);
  // The fallback of -1 tells a missing key from a stored number.
  EXPECT_EQ(platform::PrefsStore::Current().ReadInt("car_control_type", -1), 1);
  ExpectShown(false, true);
  ExpectHome();
}

// One stored number with the toggle it lights and the scheme in force afterwards. The toggle index
// is clamped to 0..2 but the scheme is not: 5 lights toggle 2, yet SteeringWheel is not applied
// and the earlier scheme stays.
struct StoredCase {
  int stored;
  int toggleOn;
  Scheme scheme;  // the vehicle settings held Accelerometer before the load
};

class StoredScheme : public DriveControlsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredScheme, SwitchesOnItsToggleClampedAndIsAppliedUnchanged) {
  const StoredCase& c = GetParam();
  // Must come before Load, whose first frame already reads the stored number.
  platform::PrefsStore::Current().WriteInt("car_control_type", c.stored);
  Settings().controlScheme = Scheme::Accelerometer;
  Load();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(toggles[i]->isOn, i == c.toggleOn) << "toggle " << i;
  EXPECT_EQ(Settings().controlScheme, c.scheme);
  // Clamping must not leak into the store: 5 stays 5 and -3 stays -3. The fallback 99 matches no
  // case.
  EXPECT_EQ(platform::PrefsStore::Current().ReadInt("car_control_type", 99), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredScheme,
                         ::testing::Values(StoredCase{0, 0, Scheme::Accelerometer}, StoredCase{1, 1, Scheme::Arrows},
                                           StoredCase{2, 2, Scheme::SteeringWheel},
                                           StoredCase{5, 2, Scheme::Accelerometer},
                                           StoredCase{-3, 0, Scheme::Accelerometer}),
                         [](const ::testing::TestParamInfo<StoredCase>& p) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so -3 cannot be appended as it is printed.
                           return "Stored" + testing_support::CaseName(p.param.stored);
                         });

TEST_F(DriveControlsTest, ChoosingASchemeStoresItAndRearrangesThePanel) {
  LoadRememberingHomes();
  Click(&toggles[0]->gameObject());
  EXPECT_EQ(platform::PrefsStore::Current().ReadInt("car_control_type", -1), 0);
  EXPECT_EQ(Settings().controlScheme, Scheme::Accelerometer);
  ExpectOnArrowPlaces();
  ExpectShown(false, false);

  Click(&toggles[2]->gameObject());
  EXPECT_EQ(platform::PrefsStore::Current().ReadInt("car_control_type", -1), 2);
  EXPECT_EQ(Settings().controlScheme, Scheme::SteeringWheel);
  ExpectHome();
  ExpectShown(true, false);

  // The schemes are one choice: only the chosen toggle is on, and tapping
  // it again neither switches it off nor chooses anything else.
  EXPECT_FALSE(toggles[0]->isOn);
  EXPECT_FALSE(toggles[1]->isOn);
  EXPECT_TRUE(toggles[2]->isOn);
  Click(&toggles[2]->gameObject());
  EXPECT_TRUE(toggles[2]->isOn);
  EXPECT_EQ(platform::PrefsStore::Current().ReadInt("car_control_type", -1), 2);
  EXPECT_EQ(Settings().controlScheme, Scheme::SteeringWheel);

  // One tap on an earlier choice takes it again.
  Click(&toggles[1]->gameObject());
  EXPECT_EQ(platform::PrefsStore::Current().ReadInt("car_control_type", -1), 1);
  EXPECT_EQ(Settings().controlScheme, Scheme::Arrows);
  EXPECT_FALSE(toggles[2]->isOn);
}

TEST_F(DriveControlsTest, TheTogglesAreCollectedInHierarchyOrderInactiveOnesIncluded) {
  // Runs before anything wakes, so the third toggle is already inactive when the chooser collects
  // them.
  Load([this] { toggles[2]->gameObject().SetActive(false); });
  ASSERT_EQ(chooser->toggles.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(chooser->toggles[static_cast<size_t>(i)].get(), toggles[i]);
}

TEST(ToggleControlsAlone, WithoutAFreeRideControllerTheChoiceIsStoredAndAppliedAll) {
  // This test does not use the fixture, so it replaces the shared store and settings itself;
  // values from earlier tests in the same process would otherwise carry over.
  platform::PrefsStore::SetCurrent(platform::PrefsStore::InMemory());
  platform::VehicleSettings::ResetToDefaults();
  platform::Engine engine;
  GameObject* panel = engine.CreateObject("ControlChoice");
  // Inactive while the toggles are added, so the chooser first becomes active with all three
  // beneath it.
  panel->SetActive(false);
  auto* chooser = panel->AddComponent<game::ToggleControls>();
  for (const char* name : {"Tilt", "Arrows", "Wheel"})
    engine.CreateObject(name, panel)->AddComponent<platform::Toggle>();
  panel->SetActive(true);
  engine.Frame(1.0 / 60);
  chooser->SetControlType(2);
  EXPECT_EQ(platform::PrefsStore::Current().ReadInt("car_control_type", -1), 2);
  EXPECT_EQ(platform::VehicleSettings::Current().controlScheme, Scheme::SteeringWheel);
}

}  // namespace
}  // namespace free_ride_testing
