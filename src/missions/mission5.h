#pragma once
// Mission 5: meet the girlfriend at the take point, drive her through the
// checkpoints in array order (only the next one is active), then bring her
// home to the delivery point. Passing the take point stops the car dead
// without freezing it. No clock.
// - Every enabling, that is every acceptance of the briefing, starts afresh
//   at the take point with no checkpoint passed. Each point is re-armed when
//   it is switched on, so a cube fired in an earlier attempt answers again
//   1 s later. Set up only once, a mission won and accepted again would open
//   at her home, paying again or never answering.

#include <vector>

#include "platform/engine/behaviour.h"

namespace game {

class GameController;
class GUIController;

class Mission5 : public platform::Behaviour {
  KB_COMPONENT(Mission5)
 public:
  static constexpr size_t kHud = 4;

  // Settings
  platform::Ref<platform::GameObject> takePoint;      // tagged "TakePoint"
  platform::Ref<platform::GameObject> deliveryPoint;  // tagged "DeliveryPoint"
  std::vector<platform::Ref<platform::GameObject>> checkpoints;  // in order, each tagged "Checkpoint"

  // State
  int moneyAward = 0;
  platform::Ref<GameController> gameCtrl;
  platform::Ref<GUIController> guiCtrl;
  int curCheckpoint = 0;  // the checkpoint to reach next

  void MoneyAward(int award) { moneyAward = award; }
  void CheckCubeTriggered(platform::GameObject* point);
  void OnBtnContinue(bool withReward);

  void OnCreated() override;
  void OnEnabled() override;

 private:
  void PickUp();
  void PassCheckpoint(platform::GameObject* checkpoint);
  // The checkpoint to reach next, or none once they are all passed.
  platform::GameObject* NextCheckpoint() const;
  void SetStatus(const std::string& text);
};

}  // namespace game
