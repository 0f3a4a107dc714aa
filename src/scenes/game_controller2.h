#pragma once
// The free-ride scene's controller: every frame it copies the on-screen
// drive controls into the car's drive controller; it opens and closes the
// pause menu, restarts (remembering this scene under "playerLevel" for the
// loading scene), returns to the menu, resets a stuck car, shows the car's
// speed, and works the indicators and headlights through the drive
// controller's own light state and the horn through the car's Horn.
//
// The reset button stays on the HUD whatever the car's speed; only the
// mission scene hides it while its car moves.
//
// When `cars` is set, the car chosen in the garage ("SelectedCarIndex") is
// the one switched on and put at `startPoint`.
//
// Damage: SetCarDamage switches it on or off through the car's DamageParts
// (none, nothing happens); at its first frame the controller applies the
// stored choice of the damage switch, as the mission scene does.
//
// Freezing is a time scale of 1e-9 (never 0) with all audio paused; resuming
// is a time scale of 1 with audio playing.

#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform {
class RigidBody;
}

namespace game {

class GuiController2;
class Horn;
class MobileButtons;

class GameController2 : public platform::Behaviour {
  KB_COMPONENT(GameController2)
 public:
  // Settings
  std::string loadingScene = "Preview";
  std::string menuScene = "Menu";
  platform::Ref<MobileButtons> mobileButtons;
  std::vector<platform::Ref<platform::GameObject>> cars;  // one per car index, in the garage's order
  platform::Ref<platform::Transform> startPoint;

  // State
  platform::Ref<platform::VehicleController> carController;
  platform::Ref<GuiController2> guiCtrl;
  bool isPause = false;
  platform::Ref<platform::Transform> curCar;
  platform::Ref<Horn> horn;
  int showSpeedCounter = 0;

  void SetPause();
  void PauseTime();
  void UnpauseTime();
  void OnBtnRestart();
  void OnBtnMenu();
  void ResetCar();
  platform::GameObject* GetPlayerCar() const;
  void OnBtnEmergency();
  void OnBtnLeftLight();
  void OnBtnRightLight();
  void OnBtnFrontLight();
  void OnBtnHorn();
  void OnBtnHornUp();
  void CalcSpeed();
  void SetCarDamage(bool damage);

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  // Switches on the chosen car and puts it at the start point; none without `cars`.
  platform::GameObject* LoadCar();
  // On the chosen car, or anywhere in the scene when none was chosen.
  void FindCarController(platform::GameObject* chosenCar);
  void FeedControls();
  // Indicator state: `state`, or off when it already is `state`.
  void ToggleIndicator(platform::VehicleIndicatorState state);
  void Freeze();
  void Resume();
};

}  // namespace game
