#pragma once
// Mission 4: find a parked car, take it over at its take point and drive it
// to the delivery point before the clock runs out. The take-over hands the
// player's drive input and the main camera from the player's car to the
// found car (the player's car stands frozen, out of physics) and hides the
// car buttons, the reset button and the speed readout; the continue after
// the result hands everything back. Every enabling starts the search afresh;
// a delivery after the time-out does not win.

#include "platform/engine/behaviour.h"

namespace game {

class GameController;
class GUIController;

class Mission4 : public platform::Behaviour {
  KB_COMPONENT(Mission4)
 public:
  static constexpr size_t kHud = 3;

  // Settings
  platform::Ref<platform::GameObject> missionIcon;      // this mission's point
  float timeToWin = 60;                                  // seconds, from the take-over
  platform::Ref<platform::GameObject> startPoint;       // where the found car is parked
  platform::Ref<platform::GameObject> carToDelivery;    // the car to find; its colliders tagged "Player"
  platform::Ref<platform::GameObject> takePoint;        // tagged "TakePoint"; its first child is its cube
  platform::Ref<platform::GameObject> deliveryPoint;    // tagged "DeliveryPoint"
  platform::Ref<platform::GameObject> closedContainer;  // off while the found car is driven

  // State
  int moneyAward = 0;
  platform::Ref<GameController> gameCtrl;
  platform::Ref<GUIController> guiCtrl;
  bool missionLosed = false;

  void MoneyAward(int award) { moneyAward = award; }
  void CheckCubeTriggered(platform::GameObject* point);
  void TimeIsOut() { missionLosed = true; }
  void OnBtnContinue(bool withReward);

  void OnCreated() override;
  void OnEnabled() override;

 private:
  void ParkFoundCar();
  void TakeOver();
  void HandBack();
  // The drive input goes to `driven`, and no longer to `parked`.
  void MoveControl(platform::GameObject* parked, platform::GameObject* driven);
  void ShowDrivingHud(bool show);
  platform::GameObject* PlayerCar() const;
  void SendToCamera(platform::MessageName message, const platform::Value& arg);
};

}  // namespace game
