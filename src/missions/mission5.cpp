/*
 * Walks the player through a take point, a list of checkpoints in order and a delivery point.
 * CheckCubeTriggered picks the step by the tag of the reported point, and curCheckpoint holds the
 * place in the list. Each step switches off the point just reached, opens the next and turns the
 * navigator to it, except the delivery, which clears the status and reports the win.
 */
#include "missions/mission5.h"

#include "missions/mission_support.h"
#include "platform/core/fields.h"
#include "scenes/game_controller.h"
#include "scenes/gui_controller.h"
#include "platform/engine/engine.h"

namespace game {

void Mission5::Describe(platform::TypeBuilder<Mission5>& t) {
  t.Setting("takePoint", &Mission5::takePoint);
  t.Setting("deliveryPoint", &Mission5::deliveryPoint);
  t.Setting("checkpoints", &Mission5::checkpoints);
  t.Readable("moneyAward", &Mission5::moneyAward);
  t.Readable("gameCtrl", &Mission5::gameCtrl);
  t.Readable("guiCtrl", &Mission5::guiCtrl);
  t.Readable("curCheckpoint", &Mission5::curCheckpoint);
  t.Message("MoneyAward", &Mission5::MoneyAward);
  t.Message("CheckCubeTriggered", &Mission5::CheckCubeTriggered);
  t.Message("OnBtnContinue", &Mission5::OnBtnContinue);
}

void Mission5::OnCreated() { FindSceneControllers(engine(), gameCtrl, guiCtrl); }

void Mission5::OnEnabled() {
  curCheckpoint = 0;
  OpenPoint(takePoint.get());
  SetActive(deliveryPoint, false);
  // All checkpoints start off, and PickUp and PassCheckpoint open them one at a time; this is what
  // enforces the order.
  for (const auto& checkpoint : checkpoints) SetActive(checkpoint, false);
  PointNavigator(gameCtrl.get(), takePoint.get());
  SetStatus("Meet Your Girlfriend");
}

void Mission5::CheckCubeTriggered(platform::GameObject* point) {
  if (!point) return;
  if (point->CompareTag("DeliveryPoint")) {
    SetStatus("");
    if (gameCtrl) gameCtrl->PlayerWin(std::to_string(moneyAward));
  } else if (point->CompareTag("TakePoint")) {
    PickUp();
  } else if (point->CompareTag("Checkpoint")) {
    PassCheckpoint(point);
  }
}

void Mission5::PickUp() {
  SetActive(takePoint, false);
  // Nothing has been passed yet, so the index is still 0 and this is the first checkpoint of the
  // list.
  platform::GameObject* next = NextCheckpoint();
  OpenPoint(next);
  StopCar(gameCtrl ? gameCtrl->GetPlayerCar() : nullptr);
  PointNavigator(gameCtrl.get(), next);
  SetStatus("drive girlfriend in the city");
}

void Mission5::PassCheckpoint(platform::GameObject* checkpoint) {
  checkpoint->SetActive(false);
  ++curCheckpoint;
  // The count has just been raised, so it is also the index of the next checkpoint. With three in
  // the list, the first pass gives 1 and opens index 1; the third gives 3, which equals the size,
  // and the delivery point opens instead.
  if (static_cast<size_t>(curCheckpoint) == checkpoints.size()) {
    SetStatus("bring girlfriend to home");
    OpenPoint(deliveryPoint.get());
    AimNavigator(gameCtrl.get(), deliveryPoint.get());
  } else if (platform::GameObject* next = NextCheckpoint()) {
    OpenPoint(next);
    AimNavigator(gameCtrl.get(), next);
  }
}

platform::GameObject* Mission5::NextCheckpoint() const {
  // The sign is tested before the cast, since a negative index would become a huge unsigned
  // number. Past the end, the result is null rather than a read outside the list.
  if (curCheckpoint < 0 || static_cast<size_t>(curCheckpoint) >= checkpoints.size()) return nullptr;
  return checkpoints[static_cast<size_t>(curCheckpoint)].get();
}

void Mission5::SetStatus(const std::string& text) { SetMissionStatus(guiCtrl.get(), kHud, text); }

void Mission5::OnBtnContinue(bool withReward) {
  if (withReward && gameCtrl) gameCtrl->AddMoney(moneyAward);
}

}  // namespace game
