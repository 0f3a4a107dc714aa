/*
 * Leads the player through two points in turn, with the tag of the reported point deciding which
 * step has been reached. The pick-up hides itself, opens the delivery point and redirects the
 * navigator; the delivery reports the win. No step is stored in a field: which point is switched
 * on tells how far the mission has come.
 */
#include "missions/mission3.h"

#include "missions/mission_support.h"
#include "platform/core/fields.h"
#include "scenes/game_controller.h"
#include "scenes/gui_controller.h"
#include "platform/engine/engine.h"

namespace game {

void Mission3::Describe(platform::TypeBuilder<Mission3>& t) {
  t.Setting("objectToDelivery", &Mission3::objectToDelivery);
  t.Setting("deliveryPoint", &Mission3::deliveryPoint);
  t.Readable("moneyAward", &Mission3::moneyAward);
  t.Readable("gameCtrl", &Mission3::gameCtrl);
  t.Readable("guiCtrl", &Mission3::guiCtrl);
  t.Message("MoneyAward", &Mission3::MoneyAward);
  t.Message("CheckCubeTriggered", &Mission3::CheckCubeTriggered);
  t.Message("OnBtnContinue", &Mission3::OnBtnContinue);
}

void Mission3::OnCreated() { FindSceneControllers(engine(), gameCtrl, guiCtrl); }

void Mission3::OnEnabled() {
  OpenPoint(objectToDelivery.get());
  // Kept off until the pick-up, so that the car cannot set off the delivery cube first.
  SetActive(deliveryPoint, false);
  SetMissionStatus(guiCtrl.get(), kHud, "");
  PointNavigator(gameCtrl.get(), objectToDelivery.get());
}

void Mission3::CheckCubeTriggered(platform::GameObject* point) {
  SetMissionStatus(guiCtrl.get(), kHud, "");
  if (!point) return;
  if (point->CompareTag("DeliveryGO")) {
    SetActive(objectToDelivery, false);
    OpenPoint(deliveryPoint.get());
    AimNavigator(gameCtrl.get(), deliveryPoint.get());
  } else if (point->CompareTag("DeliveryPoint")) {
    if (gameCtrl) gameCtrl->PlayerWin(std::to_string(moneyAward));
  }
}

void Mission3::OnBtnContinue(bool withReward) {
  // The win only announces the award; the money is added here, and only if the player continues
  // with the reward.
  if (withReward && gameCtrl) gameCtrl->AddMoney(moneyAward);
}

}  // namespace game
