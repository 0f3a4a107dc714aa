#pragma once
// The garage scene's controller: which car is on the stand, which car the
// play scenes use, which cars are bought, and the dialogs that confirm a
// purchase or say the money is short.
// - Only the car on the stand is active, so the paint component and daily
//   bonus found active in the scene are that car's.
// - The chosen car is stored under "SelectedCarIndex" by OnBtnSelect only; a
//   stored index outside `cars` opens the garage on car 0. A bought car is
//   stored as "Car" + index + "Open" = 1; any value but 0 counts as bought.
// - Showing a car brings its lock state and the HUD up to date, then hands
//   the car to the scene's tuning controller. A locked car shows price, buy
//   control and lock icon. An owned car shows the select control, or the
//   selected label when it is the chosen car, whenever it is on the stand:
//   so the player always sees which car the play scenes will use.
// - A car without its CarLocked record shows none of the car widgets (the
//   tuning controller leaves it untuned as well).
// - Buying a car starts the countdown of the daily bonus below it.
// - Leaving (OnBtnExit, or the back key released) saves the tuning of the car
//   on the stand first.
// - PlayerBuyCar and PlayerBuyPart do not check the money: the dialogs that
//   OnBtnBuy and OnBtnBuyPart open are the only gate.
// - Free coins are earned by a rewarded video: the free-coins dialog's watch
//   control (OnBtnWatchFreeCoins) asks the reward adapter for one, and
//   FreeCoinsReward pays only when it answers that the video was watched to
//   the end. No video to show: the no-video dialog says so, and nothing is
//   paid; a video skipped or failed while showing never answers, so it pays
//   nothing either.
// - CheckInternetConnection is a waiting routine: called by name it starts as
//   one. It opens the no-connection dialog when a GET of connectionTestUrl
//   fails, the no-video dialog when it succeeds.

#include <memory>
#include <string>
#include <vector>

#include "ads/reward_ads.h"
#include "platform/engine/behaviour.h"
#include "platform/core/fields.h"

namespace game {

class CarLocked;
class GarageGUIController;
class PlayerMoney;
class TuningController;

class GarageController : public platform::Behaviour {
  KB_COMPONENT(GarageController)
 public:
  static constexpr std::string_view kDefaultConnectionTestUrl = "https://example.com/";

  // Settings
  int freeCoinsReward = 1000;
  std::vector<platform::Ref<platform::GameObject>> cars;  // one per car index
  std::string menuSceneName;
  std::string connectionTestUrl{kDefaultConnectionTestUrl};

  // State
  int curCarIndex = 0;
  int selCarIndex = 0;
  platform::Ref<GarageGUIController> guiController;
  platform::Ref<PlayerMoney> money;
  platform::Ref<TuningController> tuningCtrl;
  std::unique_ptr<IRewardAds> adsAdapter = std::make_unique<RewardAdsAdapter>();

  // Where a bought car is recorded: "Car1Open".
  static std::string CarOpenKey(int index);

  void OnBtnNext();
  void OnBtnPrev();
  void OnBtnSelect();
  void OnBtnBuy();
  void PlayerBuyCar();
  void OnBtnBuyPart();
  void PlayerBuyPart();
  void OnBtnFreeCoins();
  void OnBtnWatchFreeCoins();
  void FreeCoinsReward();
  void OnBtnUnlockColor();
  void OpenedRewardColor();
  void OpenedTimeColor();
  void SetColor(int num);
  platform::Transform* GetCarTransform();
  void OnBtnExit();
  platform::Routine CheckInternetConnection();
  void ShowCar(int index);
  void CheckCarLock();
  bool IsCarLocked();
  void CheckCarSelect();

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  platform::GameObject* ShownCar() const;
  CarLocked* ShownRecord() const;
  void Show(platform::Ref<platform::GameObject> GarageGUIController::*dialog);
};

}  // namespace game
