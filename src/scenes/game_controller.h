#pragma once
// The mission scene's controller: puts the car chosen in the garage at the
// start point, shows its speed, opens and closes the pause menu, resets a
// stuck car, ends the mission as won or lost behind a frozen game, and loads
// the restart or menu scene. The missions and the prize pickups reach the
// money, the clock, the freeze and the player's car only through it.
//
// Freezing is a time scale of 1e-9 (never 0) with all audio paused; resuming
// is a time scale of 1 with audio playing.
//
// Damage: SetCarDamage switches it on or off through the active car's
// DamageParts (none, nothing happens). At its first frame, once the chosen
// car is active, the controller applies the stored choice of the damage
// switch ("CarDamage" 1 on, anything else off).
//
// Controls: at its first frame the controller also applies the control
// scheme stored by the chooser of either play scene ("car_control_type"):
// the vehicle package's settings get the scheme, the HUD shows that scheme's
// panel alone, and the panel arranges itself for it as it is switched on. A
// stored value the chooser does not know counts as arrows here, so the player
// always gets a panel that steers.

#include <string>
#include <vector>

#include "platform/engine/behaviour.h"

namespace platform {
class RigidBody;
}

namespace game {

class GUIController;
class Timer;
class PlayerMoney;

class GameController : public platform::Behaviour {
  KB_COMPONENT(GameController)
 public:
  // Settings
  platform::Ref<platform::Transform> startPoint;
  std::vector<platform::Ref<platform::GameObject>> cars;  // one per car index, in the garage's order
  std::string loadingScene = "loading";
  std::string menuScene = "menu2";
  platform::Ref<platform::GameObject> navigator;
  bool calcSpeed = true;

  // State
  platform::Ref<GUIController> guiCtrl;
  bool isPause = false;
  platform::Ref<Timer> timer;
  platform::Ref<PlayerMoney> money;
  platform::Ref<platform::GameObject> curCar;
  int showSpeedCounter = 0;

  void PlayerWin(const std::string& moneyAward);
  void PlayerLose();
  void AddMoney(int _money);
  void StartTimer(float time);
  void StopTimer();
  void TimeIsOut();
  void PauseTime();
  void UnpauseTime();
  void SetPause();
  void OnBtnRestart();
  void OnBtnMenu();
  void ResetCar();
  void SetCarDamage(bool damage);
  platform::GameObject* GetPlayerCar() const { return curCar.get(); }
  void LoadCar();
  void CalcSpeed();

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void ApplyStoredControlType();
  void Freeze();
  void Resume();
  void EndMission();

  platform::Ref<platform::RigidBody> curCarBody_;  // looked up once with curCar
};

}  // namespace game
