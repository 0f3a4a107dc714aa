// The mission scene opens on the control scheme chosen last, in whichever
// play scene it was chosen: that scheme's panel alone is shown and the
// vehicle package's settings carry its scheme.

#include <gtest/gtest.h>

#include "controls/mobile_buttons.h"
#include "mission_scene_fixture.h"
#include "platform/vehicle/vehicle_button_control.h"
#include "platform/vehicle/vehicle_settings.h"
#include "platform/core/world.h"

namespace {

using mission_testing::MissionScene;
using mission_testing::StandaloneScene;
using platform::GameObject;
using platform::VehicleControlScheme;
using platform::VehicleSettings;

TEST(StoredControlScheme, TheSceneOpensOnTheStoredSchemesPanelAlone) {
  struct Case {
    bool isStored;
    int stored;
    int panel;  // 0 tilt, 1 arrows, 2 wheel
    VehicleControlScheme scheme;
  };
  // Nothing stored is the first run's arrows; a value the chooser does not
  // know counts as arrows too, so a panel that steers is always there.
  const Case cases[] = {
      {false, 0, 1, VehicleControlScheme::Arrows},         {true, 0, 0, VehicleControlScheme::Accelerometer},
      {true, 1, 1, VehicleControlScheme::Arrows},          {true, 2, 2, VehicleControlScheme::SteeringWheel},
      {true, 9, 1, VehicleControlScheme::Arrows},          {true, -1, 1, VehicleControlScheme::Arrows},
  };
  for (const Case& c : cases) {
    // Free ride left the wheel in force.
    VehicleSettings::ResetToDefaults();
    VehicleSettings::Current().controlScheme = VehicleControlScheme::SteeringWheel;
    StandaloneScene scene;
    if (c.isStored) platform::PrefsStore::Current().WriteInt("car_control_type", c.stored);
    scene.Build([&] { scene.controls[1]->SetActive(true); });
    for (int i = 0; i < 3; ++i) EXPECT_EQ(scene.controls[i]->activeSelf(), i == c.panel) << c.stored << " panel " << i;
    EXPECT_EQ(scene.gui->controlGUICurrent.get(), scene.controls[c.panel]) << c.stored;
    EXPECT_FALSE(scene.selectControl->activeSelf()) << c.stored;
    EXPECT_EQ(VehicleSettings::Current().controlScheme, c.scheme) << c.stored;
    // Opening the scene chooses nothing: the store is left as it was.
    EXPECT_EQ(platform::PrefsStore::Current().Contains("car_control_type"), c.isStored) << c.stored;
  }
  VehicleSettings::ResetToDefaults();
}

// The arrows panel shown first by the scene file is laid out again for the
// stored scheme, so arrows left hidden by another scheme come back.
class StoredArrows : public MissionScene {
 protected:
  void TearDown() override { VehicleSettings::ResetToDefaults(); }

  platform::VehicleButtonControl* Button(const std::string& name) {
    GameObject* widget = Widget(name, true, controls[1]);
    return widget->AddComponent<platform::VehicleButtonControl>();
  }
};

TEST_F(StoredArrows, ThePanelShownFirstIsLaidOutForTheStoredScheme) {
  VehicleSettings::ResetToDefaults();
  VehicleSettings::Current().controlScheme = VehicleControlScheme::SteeringWheel;
  platform::PrefsStore::Current().WriteInt("car_control_type", 1);
  game::MobileButtons* panel = nullptr;
  Build([&] {
    controls[1]->SetActive(true);
    platform::VehicleButtonControl* left = Button("Left");
    platform::VehicleButtonControl* right = Button("Right");
    panel = controls[1]->AddComponent<game::MobileButtons>();
    panel->leftButton = left;
    panel->rightButton = right;
    panel->RefreshControllersUI();
    EXPECT_FALSE(left->gameObject().activeSelf());  // laid out for the wheel
  });
  ASSERT_TRUE(controls[1]->activeInHierarchy());
  EXPECT_TRUE(panel->leftButton->gameObject().activeSelf());
  EXPECT_TRUE(panel->rightButton->gameObject().activeSelf());
}

}  // namespace
