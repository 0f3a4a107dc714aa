/*
 * Walks the player through the cars in the garage and keeps the stored choice, the lock flags and
 * the HUD in step. Stepping, choosing and buying each change an index or a stored flag and then go
 * through ShowCar, which activates the car, refreshes its widgets through CheckCarLock and passes
 * it to the tuning controller. A purchase takes two calls: an OnBtnBuy... handler compares money
 * with price and opens a dialog, and the matching PlayerBuy... method takes the payment. OnCreated
 * has to find the HUD, money and tuning components before OnFirstFrame shows the first car.
 */
#include "garage/garage_controller.h"

#include <memory>

#include "ads/ads_manager.h"
#include "garage/car_locked.h"
#include "garage/color_setting.h"
#include "garage/common_part.h"
#include "garage/daily_bonus.h"
#include "garage/garage_gui_controller.h"
#include "garage/tuning_controller.h"
#include "platform/data/prefs_store.h"
#include "platform/services/http.h"
#include "platform/ui/input.h"
#include "scenes/player_money.h"
#include "platform/engine/engine.h"

namespace game {

namespace {

// Asked for on each use instead of being kept, so a read or write goes to whichever store is
// current at that moment.
platform::PrefsStore& Store() { return platform::PrefsStore::Current(); }

}  // namespace

// Binds each member to the name it is known by outside C++. The strings stand apart from the
// member names, so renaming a member in C++ must leave its string as it is.
void GarageController::Describe(platform::TypeBuilder<GarageController>& t) {
  t.Setting("freeCoinsReward", &GarageController::freeCoinsReward);
  t.Setting("cars", &GarageController::cars);
  t.SceneName("menuSceneName", &GarageController::menuSceneName);
  t.Setting("connectionTestUrl", &GarageController::connectionTestUrl);
  t.Readable("curCarIndex", &GarageController::curCarIndex);
  t.Readable("selCarIndex", &GarageController::selCarIndex);
  t.Readable("guiController", &GarageController::guiController);
  t.Readable("money", &GarageController::money);
  t.Readable("tuningCtrl", &GarageController::tuningCtrl);
  t.Message("OnBtnNext", &GarageController::OnBtnNext);
  t.Message("OnBtnPrev", &GarageController::OnBtnPrev);
  t.Message("OnBtnSelect", &GarageController::OnBtnSelect);
  t.Message("OnBtnBuy", &GarageController::OnBtnBuy);
  t.Message("PlayerBuyCar", &GarageController::PlayerBuyCar);
  t.Message("OnBtnBuyPart", &GarageController::OnBtnBuyPart);
  t.Message("PlayerBuyPart", &GarageController::PlayerBuyPart);
  t.Message("OnBtnFreeCoins", &GarageController::OnBtnFreeCoins);
  t.Message("OnBtnWatchFreeCoins", &GarageController::OnBtnWatchFreeCoins);
  t.Message("FreeCoinsReward", &GarageController::FreeCoinsReward);
  t.Message("OnBtnUnlockColor", &GarageController::OnBtnUnlockColor);
  t.Message("OpenedRewardColor", &GarageController::OpenedRewardColor);
  t.Message("OpenedTimeColor", &GarageController::OpenedTimeColor);
  t.Message("SetColor", &GarageController::SetColor);
  t.Message("GetCarTransform", &GarageController::GetCarTransform);
  t.Message("OnBtnExit", &GarageController::OnBtnExit);
  t.Message("CheckInternetConnection", &GarageController::CheckInternetConnection);
  t.Message("ShowCar", &GarageController::ShowCar);
  t.Message("CheckCarLock", &GarageController::CheckCarLock);
  t.Message("IsCarLocked", &GarageController::IsCarLocked);
  t.Message("CheckCarSelect", &GarageController::CheckCarSelect);
}

// The index is the car's position in `cars`, so reordering that list would hand recorded purchases
// to different cars. Index 0 gives "Car0Open".
std::string GarageController::CarOpenKey(int index) { return "Car" + std::to_string(index) + "Open"; }

void GarageController::OnCreated() {
  // The HUD and the money holder are looked up on this same object, the tuning controller anywhere
  // in the scene.
  guiController = GetComponent<GarageGUIController>();
  money = GetComponent<PlayerMoney>();
  tuningCtrl = world().FindObjectOfType<TuningController>();
}

void GarageController::OnFirstFrame() {
  if (Store().Contains("SelectedCarIndex")) selCarIndex = Store().ReadInt("SelectedCarIndex");
  // With three cars a stored 5 becomes 0. The corrected value is not written back; the store
  // changes when the player next selects a car. With an empty list the index also ends as 0, and
  // ShowCar then rejects it.
  if (selCarIndex < 0 || selCarIndex >= static_cast<int>(cars.size())) selCarIndex = 0;
  curCarIndex = selCarIndex;
  ShowCar(curCarIndex);
}

void GarageController::OnFrame() {
  if (engine().input().GetKeyUp(platform::Input::kBackKey)) OnBtnExit();
}

void GarageController::OnBtnNext() {
  if (cars.empty()) return;
  // Wraps at the end: with three cars, index 2 becomes 3 and then 0. The check for an empty list
  // comes first because index 0 would not name a car there.
  if (++curCarIndex >= static_cast<int>(cars.size())) curCarIndex = 0;
  ShowCar(curCarIndex);
}

void GarageController::OnBtnPrev() {
  if (cars.empty()) return;
  // Wraps the other way, from 0 to 2 with three cars. Without the check above, an empty list would
  // give -1.
  if (curCarIndex == 0) curCarIndex = static_cast<int>(cars.size()) - 1;
  else --curCarIndex;
  ShowCar(curCarIndex);
}

void GarageController::OnBtnSelect() {
  selCarIndex = curCarIndex;
  Store().WriteInt("SelectedCarIndex", curCarIndex);
  // Shown again although the car stays the same: CheckCarLock now finds curCarIndex equal to
  // selCarIndex and swaps the select control for the selected label.
  ShowCar(curCarIndex);
}

void GarageController::OnBtnBuy() {
  const CarLocked* record = ShownRecord();
  if (!record || !money) return;
  // Having exactly the price is enough: with 500 coins and a price of 500 the confirmation opens,
  // with 499 the no-money dialog. Nothing is charged here.
  Show(money->GetMoney() < record->carPrice ? &GarageGUIController::dialogNoMoney : &GarageGUIController::dialogBuying);
}

void GarageController::PlayerBuyCar() {
  CarLocked* record = ShownRecord();
  if (!record) return;
  // A charge is a negative addition, so a price of 500 is passed as -500.
  if (money) money->AddMoney(-record->carPrice, false);
  Store().WriteInt(CarOpenKey(curCarIndex), 1);
  // Cleared before ShowCar, whose lock check reads this flag and then replaces the price and buy
  // control with the select widgets.
  record->carLocked = false;
  ShowCar(curCarIndex);
  // The bonus is optional and is searched for in the car's children too, so a car without one is
  // simply bought.
  if (platform::GameObject* car = ShownCar())
    if (auto* bonus = car->GetComponentInChildren<DailyBonus>()) bonus->PlayerBuyedCar();
}

void GarageController::OnBtnBuyPart() {
  if (!money || !tuningCtrl) return;
  // The price belongs to the locked part being tried on, which the tuning controller keeps track
  // of; with no such part there is nothing to offer.
  const CommonPart* part = tuningCtrl->TriedLockedPart();
  if (!part) return;
  Show(money->GetMoney() < part->price ? &GarageGUIController::dialogNoMoney : &GarageGUIController::dialogBuyingPart);
}

void GarageController::PlayerBuyPart() {
  if (!tuningCtrl) return;
  const CommonPart* part = tuningCtrl->TriedLockedPart();
  if (!part) return;
  // Price and payment are settled before the tuning controller hears of the purchase, so the
  // charge does not depend on what that call does with the tried part.
  if (money) money->AddMoney(-part->price, false);
  tuningCtrl->PlayerBuyPart();
}

void GarageController::OnBtnFreeCoins() {
  if (guiController) guiController->ShowDialogFreeCoins();
}

void GarageController::OnBtnWatchFreeCoins() {
  if (!adsAdapter) return;
  // The answer comes through a callback that can outlive this object, so it holds a Ref instead of
  // a bare `this` and drops the answer when the Ref is empty.
  adsAdapter->ShowRewardAd([self = platform::Ref<GarageController>(this)](bool watched) {
    GarageController* garage = self.get();
    if (!garage) return;
    if (watched) garage->FreeCoinsReward();
    else garage->Show(&GarageGUIController::dialogNoVideo);
  });
}

void GarageController::FreeCoinsReward() {
  // The amount is the setting `freeCoinsReward`, which differs from this method's name only in its
  // first letter.
  if (money) money->AddMoney(freeCoinsReward, false);
}

void GarageController::OnBtnUnlockColor() {
  if (!AdsManager::Instance) return;
  // The reward may come after the garage has gone; then it finds nobody.
  AdsManager::Instance->ShowAdsReward([self = platform::Ref<GarageController>(this)] {
    if (self) self->OpenedRewardColor();
  });
}

void GarageController::OpenedRewardColor() {
  // Searches the whole scene, unlike SetColor, and so relies on ShowCar having switched the other
  // cars off.
  if (auto* paint = world().FindObjectOfType<ColorSetting>()) paint->OpenedRewardColor();
}

void GarageController::OpenedTimeColor() {
  if (auto* paint = world().FindObjectOfType<ColorSetting>()) paint->OpenedTimeColor();
  if (guiController && guiController->dialogTimeRemain && guiController->dialogTimeRemain->activeSelf())
    GarageGUIController::SetShown(guiController->dialogTimeRemain, false);
}

void GarageController::SetColor(int num) {
  // Goes through the car on the stand, so the colour reaches that car's paint component, or
  // nothing when there is no car or no paint.
  platform::GameObject* car = ShownCar();
  if (auto* paint = car ? car->GetComponentInChildren<ColorSetting>() : nullptr) paint->SetColor(num);
}

platform::Transform* GarageController::GetCarTransform() {
  platform::GameObject* car = ShownCar();
  return car ? &car->transform() : nullptr;
}

void GarageController::OnBtnExit() {
  // Must come before the scene change, while the tuning controller and the car on the stand still
  // exist.
  if (tuningCtrl) tuningCtrl->SaveConfigByExit();
  engine().LoadScene(menuSceneName);
}

platform::Routine GarageController::CheckInternetConnection() {
  // Held by the routine itself, so the request is still there to be asked for its error after the
  // wait.
  const std::shared_ptr<platform::HttpRequest> request = platform::HttpRequest::Get(connectionTestUrl);
  co_await platform::WaitForRequest(request);
  // An empty error means the connection works, so what is lacking must be a video.
  Show(request->Error().empty() ? &GarageGUIController::dialogNoVideo : &GarageGUIController::dialogNoConnection);
}

// CheckCarLock works from curCarIndex, not from `index`, so callers set curCarIndex first and pass
// that same value.
void GarageController::ShowCar(int index) {
  if (index < 0 || index >= static_cast<int>(cars.size())) return;
  // Every car is switched off before one is switched on, so a single car remains active whichever
  // ones the scene started with.
  for (const auto& car : cars)
    if (car) car->SetActive(false);
  platform::GameObject* car = cars[static_cast<size_t>(index)].get();
  if (!car) return;
  car->SetActive(true);
  CheckCarLock();
  if (tuningCtrl) tuningCtrl->SetCurrentCarGarage(car);
}

void GarageController::CheckCarLock() {
  CarLocked* record = ShownRecord();
  // A car whose record says unlocked is never looked up in the store.
  if (record && record->carLocked) record->carLocked = IsCarLocked();
  if (!guiController) return;
  const bool locked = record && record->carLocked;
  if (locked) {
    guiController->CarLocked(true);
    guiController->SetPrice(record->carPrice);
  } else {
    // CarSelected touches only the select control and label, so price, buy control and lock icon
    // of the previous car must be hidden first. The locked branch needs no such step because
    // CarLocked sets all five widgets.
    guiController->DisabledAll();
    // A car without its record, a scene mistake, can be neither bought nor chosen.
    if (record) guiController->CarSelected(curCarIndex == selCarIndex);
  }
}

// A missing key reads as 0, so a car that was never bought counts as locked. The answer is for the
// car on the stand.
bool GarageController::IsCarLocked() { return Store().ReadInt(CarOpenKey(curCarIndex), 0) == 0; }

// Hides the five car widgets whatever the state of the car; ShowCar or CheckCarLock brings the
// right ones back.
void GarageController::CheckCarSelect() {
  if (guiController) guiController->DisabledAll();
}

// Gives null for an index out of range and for an empty entry, so callers need just one check.
// With no cars, index 0 already fails the range test.
platform::GameObject* GarageController::ShownCar() const {
  if (curCarIndex < 0 || curCarIndex >= static_cast<int>(cars.size())) return nullptr;
  return cars[static_cast<size_t>(curCarIndex)].get();
}

// Looks on the car object itself, not in its children, where paint and bonus may sit.
CarLocked* GarageController::ShownRecord() const {
  platform::GameObject* car = ShownCar();
  return car ? car->GetComponent<CarLocked>() : nullptr;
}

// Taking a pointer to member lets callers name a dialog without first checking that the HUD
// exists; the member is read only after that check.
void GarageController::Show(platform::Ref<platform::GameObject> GarageGUIController::*dialog) {
  if (guiController) GarageGUIController::SetShown(guiController.get()->*dialog, true);
}

}  // namespace game
