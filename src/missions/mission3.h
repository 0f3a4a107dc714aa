#pragma once
// Mission 3, the delivery: drive to the pick-up point ("DeliveryGO"), then to
// the delivery point ("DeliveryPoint"), which is switched on only after the
// pick-up; the navigation arrow shows the way. Set up on the first frame
// only, so the progress survives switching the mission off and on within a
// scene. No clock, no failure.

#include "platform/core/engine.h"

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
  void OnFirstFrame() override;
};

}  // namespace game
