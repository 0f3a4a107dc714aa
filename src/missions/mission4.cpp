/*
 * Moves the player from one car to another and back again. Enabling parks the found car and opens
 * the take point; reaching that point runs TakeOver, which shifts input, camera and HUD and starts
 * the clock. The delivery point then reports a win unless TimeIsOut came first. Whatever the
 * result, OnBtnContinue ends in HandBack, which must undo what TakeOver changed, so a step added
 * to one usually needs its counterpart in the other.
 */
#include "missions/mission4.h"

#include "missions/mission_support.h"
#include "platform/core/fields.h"
#include "platform/physics/physics.h"
#include "scenes/game_controller.h"
#include "scenes/gui_controller.h"
#include "platform/engine/engine.h"

namespace game {

namespace {
const platform::MessageName kReadUserInput("ReadUserInput");
const platform::MessageName kSetDeformation("SetDeformation");
const platform::MessageName kSwitchTo("SwitchTo");
const platform::MessageName kSetTarget("SetTarget");
// The camera's view for a car driven in this mission.
constexpr int kFoundCarView = 1;
constexpr auto kExpected = platform::MessageMode::ReceiverExpected;

// Does nothing for a null car or one without a rigid body. Physics forces do not move a kinematic
// body, which is what holds the player's car in place during the drive.
void SetKinematic(platform::GameObject* car, bool kinematic) {
  if (auto* body = car ? car->GetComponent<platform::RigidBody>() : nullptr) body->isKinematic = kinematic;
}
}  // namespace

void Mission4::Describe(platform::TypeBuilder<Mission4>& t) {
  t.Setting("missionIcon", &Mission4::missionIcon);
  t.Setting("timeToWin", &Mission4::timeToWin);
  t.Setting("startPoint", &Mission4::startPoint);
  t.Setting("carToDelivery", &Mission4::carToDelivery);
  t.Setting("takePoint", &Mission4::takePoint);
  t.Setting("deliveryPoint", &Mission4::deliveryPoint);
  t.Setting("closedContainer", &Mission4::closedContainer);
  t.Readable("moneyAward", &Mission4::moneyAward);
  t.Readable("gameCtrl", &Mission4::gameCtrl);
  t.Readable("guiCtrl", &Mission4::guiCtrl);
  t.Readable("missionLosed", &Mission4::missionLosed);
  t.Message("MoneyAward", &Mission4::MoneyAward);
  t.Message("CheckCubeTriggered", &Mission4::CheckCubeTriggered);
  t.Message("TimeIsOut", &Mission4::TimeIsOut);
  t.Message("OnBtnContinue", &Mission4::OnBtnContinue);
}

void Mission4::OnCreated() { FindSceneControllers(engine(), gameCtrl, guiCtrl); }

void Mission4::OnEnabled() {
  SetActive(carToDelivery, true);
  SetActive(takePoint, true);
  SetActive(deliveryPoint, false);
  SetMissionStatus(guiCtrl.get(), kHud, "Find Velmo In City");
  // Comes after the take point is switched on, because an inactive cube starts no re-arming.
  RearmPoint(takePoint.get());
  ParkFoundCar();
  missionLosed = false;
}

// Runs at every enabling, so a car left somewhere in the city by an earlier attempt is stopped,
// loses its input and goes back to the start point. Without a start point it stays where it is.
void Mission4::ParkFoundCar() {
  platform::GameObject* car = carToDelivery.get();
  if (!car) return;
  StopCar(car);
  world().SendMessage(*car, kReadUserInput, platform::Value(false), kExpected);
  world().SendMessage(*car, kSetDeformation, {}, kExpected);
  if (startPoint)
    car->transform().SetPositionAndRotation(startPoint->transform().position(), startPoint->transform().rotation());
}

void Mission4::CheckCubeTriggered(platform::GameObject* point) {
  if (!point) return;
  if (point->CompareTag("DeliveryPoint")) {
    SetMissionStatus(guiCtrl.get(), kHud, "");
    // Reaching the point late still clears the status line, but brings no win.
    if (!missionLosed && gameCtrl) gameCtrl->PlayerWin(std::to_string(moneyAward));
  } else if (point->CompareTag("TakePoint")) {
    TakeOver();
  }
}

void Mission4::TakeOver() {
  SetActive(takePoint, false);
  // An earlier delivery left this cube fired, and nothing else would ever
  // re-arm it: the next attempt could not be won.
  OpenPoint(deliveryPoint.get());
  SetActive(closedContainer, false);
  SetMissionStatus(guiCtrl.get(), kHud, "Gone Velmo in 60 sec");
  platform::GameObject* playerCar = PlayerCar();
  // Input is taken from the player's car before it is stopped and frozen, so that it no longer
  // answers the controls while it stands there.
  MoveControl(playerCar, carToDelivery.get());
  StopCar(playerCar);
  SetKinematic(playerCar, true);
  SendToCamera(kSwitchTo, platform::Value(kFoundCarView));
  SendToCamera(kSetTarget, platform::Value(carToDelivery.get()));
  ShowDrivingHud(false);
  PointNavigator(gameCtrl.get(), deliveryPoint.get());
  // The clock starts here rather than at enabling, so the time spent searching for the car is not
  // counted.
  if (gameCtrl) gameCtrl->StartTimer(timeToWin);
  SlideTimerPanel(guiCtrl.get(), true);
}

void Mission4::OnBtnContinue(bool withReward) {
  if (withReward) {
    if (gameCtrl) gameCtrl->AddMoney(moneyAward);
  } else {
    // Continuing without the reward re-arms the mission point so that the mission can be accepted
    // again.
    RestoreMissionPoint(missionIcon.get());
  }
  HandBack();
}

void Mission4::HandBack() {
  platform::GameObject* playerCar = PlayerCar();
  // The same call as in TakeOver with the cars swapped: the found car loses the input and the
  // player's car gets it back.
  MoveControl(carToDelivery.get(), playerCar);
  SetKinematic(playerCar, false);
  SendToCamera(kSetTarget, platform::Value(playerCar));
  ShowDrivingHud(true);
  SlideTimerPanel(guiCtrl.get(), false);
  SetActive(closedContainer, true);
}

// Input is switched off on one car before it is switched on for the other, so the two are not both
// told to read it. A null car is skipped and the other still gets its message.
void Mission4::MoveControl(platform::GameObject* parked, platform::GameObject* driven) {
  if (parked) world().SendMessage(*parked, kReadUserInput, platform::Value(false), kExpected);
  if (driven) world().SendMessage(*driven, kReadUserInput, platform::Value(true), kExpected);
}

void Mission4::ShowDrivingHud(bool show) {
  if (guiCtrl) {
    guiCtrl->ShowCarButtons(show);
    SetActive(guiCtrl->resetBtn, show);
    SetActive(guiCtrl->speed, show);
  }
  // The speed calculation follows the readout: it stops while the readout is hidden and resumes
  // with it.
  if (gameCtrl) gameCtrl->calcSpeed = show;
}

platform::GameObject* Mission4::PlayerCar() const { return gameCtrl ? gameCtrl->GetPlayerCar() : nullptr; }

void Mission4::SendToCamera(platform::MessageName message, const platform::Value& arg) {
  // The camera is looked up by tag for each message instead of being kept, so a change of the
  // tagged object is followed; with none found, the message is dropped.
  if (platform::GameObject* camera = world().FindWithTag("MainCamera")) world().SendMessage(*camera, message, arg, kExpected);
}

}  // namespace game
