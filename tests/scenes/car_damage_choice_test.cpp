/*
 * Checks that the car damage choice reaches the deformation setting of the chosen car by three
 * routes: a direct call to SetCarDamage(), the stored "CarDamage" value when a scene starts, and
 * the OK button of the settings switch. GiveCarsDamage() is handed to Build(), so the cars already
 * carry their components when the stored choice is applied. DeformationOn() then reads the result
 * from the car's controller.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "controls/damage_parts.h"
#include "controls/toggle_car_damage.h"
#include "mission_scene_fixture.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scenes/game_controller.h"
#include "platform/core/world.h"

namespace {

using mission_testing::MissionScene;
using mission_testing::StandaloneScene;
using platform::GameObject;

// Every car of the mission scene carries its drive controller and its damage parts.
void GiveCarsDamage(MissionScene& scene) {
  for (GameObject* car : scene.cars) {
    car->AddComponent<platform::VehicleController>();
    car->AddComponent<game::DamageParts>();
  }
}

// Only for cars that went through GiveCarsDamage(); the controller is used without a null check.
bool DeformationOn(GameObject* car) { return car->GetComponent<platform::VehicleController>()->deformation; }

using CarDamageChoice = MissionScene;

TEST_F(CarDamageChoice, SetCarDamageSwitchesTheActiveCarsDamageOnAndOff) {
  // Must be stored before Build() for cars[1] to be the active car of the scene.
  platform::PrefsStore::Current().WriteInt("SelectedCarIndex", 1);
  Build([this] { GiveCarsDamage(*this); });
  GameObject* deformable = engine.CreateObject("Bumper", cars[1]);
  cars[1]->GetComponent<game::DamageParts>()->AddDamagePart(deformable);
  platform::LogCapture log;

  game->SetCarDamage(true);
  EXPECT_TRUE(DeformationOn(cars[1]));
  EXPECT_EQ(cars[1]->GetComponent<platform::VehicleController>()->deformMeshes().size(), 1u);
  EXPECT_FALSE(DeformationOn(cars[0])) << "only the active car";
  game->SetCarDamage(false);
  EXPECT_FALSE(DeformationOn(cars[1]));
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

TEST_F(CarDamageChoice, ACarWithoutDamagePartsIsLeftAlone) {
  // Built without GiveCarsDamage(), so SetCarDamage() meets a car that lacks the parts and must do
  // so without logging an error.
  Build();
  platform::LogCapture log;
  game->SetCarDamage(true);
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

TEST(CarDamageAtStart, TheSceneAppliesTheStoredChoiceToTheChosenCar) {
  const struct {
    std::optional<int> stored;
    bool on;
  } cases[] = {{std::nullopt, false}, {1, true}, {0, false}, {2, false}};
  // Each case gets a fresh scene, with the value written before Build(). Only a stored 1 switches
  // damage on: 2 counts as off, just like 0 or no value.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "nothing stored");
    StandaloneScene scene;
    if (c.stored) platform::PrefsStore::Current().WriteInt("CarDamage", *c.stored);
    scene.Build([&scene] { GiveCarsDamage(scene); });
    EXPECT_EQ(DeformationOn(scene.cars[0]), c.on);
  }
}

TEST_F(CarDamageChoice, OkOnTheSwitchStoresAndAppliesTheChoiceAtOnce) {
  Build([this] { GiveCarsDamage(*this); });
  GameObject* panel = engine.CreateObject("Settings", canvas);
  // The panel stays inactive until the switch knows its toggle and the listener is attached.
  panel->SetActive(false);
  GameObject* toggleObject = engine.CreateObject("Damage", panel);
  auto* toggle = toggleObject->AddComponent<platform::Toggle>();
  auto* damageSwitch = panel->AddComponent<game::ToggleCarDamage>();
  damageSwitch->toggleCarDamage = toggleObject;
  toggle->onValueChanged.AddListener([damageSwitch](bool on) { damageSwitch->OnCarDamageToggle(on); });
  panel->SetActive(true);

  toggle->Press();
  EXPECT_FALSE(DeformationOn(cars[0])) << "not before OK";
  damageSwitch->OnBtnOk();
  // The fallback is 0, so a 1 can only come from the store.
  EXPECT_EQ(platform::PrefsStore::Current().ReadInt("CarDamage", 0), 1);
  EXPECT_TRUE(DeformationOn(cars[0]));
  toggle->Press();
  damageSwitch->OnBtnOk();
  EXPECT_FALSE(DeformationOn(cars[0]));
}

}  // namespace
