#pragma once
// Mission 2, the race: pass every checkpoint (the children tagged
// "Checkpoint"), in any order, before the clock runs out; the clock starts
// when the car leaves the start area (a child carrying StartPoint). Every
// enabling sets the race up afresh with all checkpoints restored. A race lost
// on time cannot be won; continuing after it re-arms the mission point so
// that the race can be tried again.

#include <vector>

#include "platform/engine/behaviour.h"

namespace game {

class GameController;
class GUIController;

class Mission2 : public platform::Behaviour {
  KB_COMPONENT(Mission2)
 public:
  static constexpr size_t kHud = 1;

  // Settings
  platform::Ref<platform::GameObject> missionIcon;  // this mission's point
  platform::Ref<platform::GameObject> startPoint;   // the heading the car is given
  float timeToWin = 0;                              // seconds on the clock

  // State
  int moneyAward = 0;
  std::vector<platform::Ref<platform::GameObject>> checkpoints;
  int curCheckpoint = 0;
  bool missionLosed = false;
  platform::Ref<GameController> gameCtrl;
  platform::Ref<GUIController> guiCtrl;

  void MoneyAward(int award) { moneyAward = award; }
  void StartRace();
  void CheckCubeTriggered(platform::GameObject* checkpoint);
  void TimeIsOut() { missionLosed = true; }
  void OnBtnContinue(bool withReward);

  void OnCreated() override;
  void OnEnabled() override;

 private:
  void RestoreCheckpoints();
  void GatherCheckpoints();
  void ShowProgress();
  void SetUpCar();
};

}  // namespace game
