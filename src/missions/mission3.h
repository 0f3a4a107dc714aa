#pragma once
// Mission 3, the delivery: drive to the pick-up point ("DeliveryGO"), then to
// the delivery point ("DeliveryPoint"), which is switched on only after the
// pick-up; the navigation arrow shows the way. No clock, no failure.
// - Every enabling, that is every acceptance of the briefing, starts afresh
//   at the pick-up. Each point is re-armed when it is switched on, so a cube
//   fired in an earlier delivery answers again 1 s later. Set up only once, a
//   mission won and accepted again would open where the last one ended, with
//   no pick-up and a delivery point that pays again or never answers.

#include "platform/engine/behaviour.h"

namespace game {

class GameController;
class GUIController;

class Mission3 : public platform::Behaviour {
  KB_COMPONENT(Mission3)
 public:
  static constexpr size_t kHud = 2;

  // Settings
  platform::Ref<platform::GameObject> objectToDelivery;  // the pick-up point
  platform::Ref<platform::GameObject> deliveryPoint;

  // State
  int moneyAward = 0;
  platform::Ref<GameController> gameCtrl;
  platform::Ref<GUIController> guiCtrl;

  void MoneyAward(int award) { moneyAward = award; }
  void CheckCubeTriggered(platform::GameObject* point);
  void OnBtnContinue(bool withReward);

  void OnCreated() override;
  void OnEnabled() override;
};

}  // namespace game
