#pragma once
// Mission 1: collect every artefact (every direct child of the mission
// object, each a point with a trigger cube), in any order. No clock, no
// failure.
// - Every enabling, that is every acceptance of the briefing, starts afresh:
//   all artefacts back and re-armed (a cube fired last time answers again
//   1 s later), none collected. Set up only once, a mission won and accepted
//   again would have nothing left to collect and could never be won.

#include <vector>

#include "platform/engine/behaviour.h"

namespace game {

class GameController;
class GUIController;

class Mission1 : public platform::Behaviour {
  KB_COMPONENT(Mission1)
 public:
  static constexpr size_t kHud = 0;

  // State
  int moneyAward = 0;
  std::vector<platform::Ref<platform::GameObject>> artefacts;
  int curArtefact = 0;
  platform::Ref<GameController> gameCtrl;
  platform::Ref<GUIController> guiCtrl;

  void MoneyAward(int award) { moneyAward = award; }
  void CheckCubeTriggered(platform::GameObject* artefact);
  void OnBtnContinue(bool withReward);

  void OnCreated() override;
  void OnEnabled() override;

 private:
  void ShowProgress();
};

}  // namespace game
