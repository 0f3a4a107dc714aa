/*
 * Turns decisions made elsewhere into visible widgets and texts, without judging locks, prices or
 * money itself. CarLocked and DisabledAll set the whole group of car widgets, while CarSelected
 * sets only the select pair and expects the rest to be right already. The part widgets form a
 * second group, switched between for sale and installed. Missing widgets are skipped, so a scene
 * may leave some out. A coloured money change also starts a flash, which is cancelled when the HUD
 * is disabled.
 */
#include "garage/garage_gui_controller.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

namespace {

// The reference is to the object that carries the text, so both the object and its text component
// may be missing. Visibility is left alone.
void SetText(const platform::Ref<platform::GameObject>& label, const std::string& text) {
  if (!label) return;
  if (auto* t = label->GetComponent<platform::Text>()) t->text = text;
}

}  // namespace

void GarageGUIController::Describe(platform::TypeBuilder<GarageGUIController>& t) {
  t.Setting("selectBtn", &GarageGUIController::selectBtn);
  t.Setting("selectLbl", &GarageGUIController::selectLbl);
  t.Setting("priceLbl", &GarageGUIController::priceLbl);
  t.Setting("buyBtn", &GarageGUIController::buyBtn);
  t.Setting("lockIcon", &GarageGUIController::lockIcon);
  t.Setting("dialogBuying", &GarageGUIController::dialogBuying);
  t.Setting("dialogBuyingPart", &GarageGUIController::dialogBuyingPart);
  t.Setting("dialogNoMoney", &GarageGUIController::dialogNoMoney);
  t.Setting("dialogFreeCoins", &GarageGUIController::dialogFreeCoins);
  t.Setting("dialogShowVideo", &GarageGUIController::dialogShowVideo);
  t.Setting("dialogTimeRemain", &GarageGUIController::dialogTimeRemain);
  t.Setting("dialogNoConnection", &GarageGUIController::dialogNoConnection);
  t.Setting("dialogNoVideo", &GarageGUIController::dialogNoVideo);
  t.Setting("partPriceLbl", &GarageGUIController::partPriceLbl);
  t.Setting("partBuyBtn", &GarageGUIController::partBuyBtn);
  t.Setting("partInstalledLbl", &GarageGUIController::partInstalledLbl);
  t.Setting("message", &GarageGUIController::message);
  t.Setting("moneyTxt", &GarageGUIController::moneyTxt);
  t.Readable("prefacePrice", &GarageGUIController::prefacePrice);
  t.Message("CarLocked", &GarageGUIController::CarLocked);
  t.Message("SetPrice", &GarageGUIController::SetPrice);
  t.Message("DisabledAll", &GarageGUIController::DisabledAll);
  t.Message("CarSelected", &GarageGUIController::CarSelected);
  t.Message("ShowDialogFreeCoins", &GarageGUIController::ShowDialogFreeCoins);
  t.Message("ShowDialogNoVideo", &GarageGUIController::ShowDialogNoVideo);
  t.Message<const std::string&>("ShowPartPrice", &GarageGUIController::ShowPartPrice);
  t.Message("ShowInstalled", &GarageGUIController::ShowInstalled);
  t.Message<const std::string&>("ShowMessage", &GarageGUIController::ShowMessage);
  // The explicit parameter type picks the overload without a colour; the bare name would fit both
  // versions of ShowMoney.
  t.Message<const std::string&>("ShowMoney", &GarageGUIController::ShowMoney);
}

void GarageGUIController::SetShown(const platform::Ref<platform::GameObject>& widget, bool shown) {
  if (widget) widget->SetActive(shown);
}

void GarageGUIController::CarLocked(bool locked) {
  SetShown(selectBtn, !locked);
  // Hidden in both cases, since this call does not know whether the car is the chosen one. For an
  // unlocked car CarSelected settles that afterwards.
  SetShown(selectLbl, false);
  SetShown(priceLbl, locked);
  SetShown(buyBtn, locked);
  SetShown(lockIcon, locked);
}

// With the default preface a price of 500 reads "price : 500". The label is made visible by
// CarLocked(true), not here.
void GarageGUIController::SetPrice(int price) { SetText(priceLbl, prefacePrice + std::to_string(price)); }

void GarageGUIController::DisabledAll() {
  // Loops over pointers so that the references themselves are not copied. Part widgets and dialogs
  // are not in the list and keep their state.
  for (const auto* widget : {&selectBtn, &selectLbl, &priceLbl, &buyBtn, &lockIcon}) SetShown(*widget, false);
}

// Shows exactly one of the two widgets. Price, buy control and lock icon are not touched, so they
// have to be hidden beforehand.
void GarageGUIController::CarSelected(bool selected) {
  SetShown(selectBtn, !selected);
  SetShown(selectLbl, selected);
}

void GarageGUIController::ShowDialogFreeCoins() { SetShown(dialogFreeCoins, true); }

void GarageGUIController::ShowDialogNoVideo() { SetShown(dialogNoVideo, true); }

// The caller supplies the price as text, and the same preface as for cars goes in front. The
// installed label is hidden because a part is either for sale or installed.
void GarageGUIController::ShowPartPrice(const std::string& price) {
  SetShown(partPriceLbl, true);
  SetText(partPriceLbl, prefacePrice + price);
  SetShown(partBuyBtn, true);
  SetShown(partInstalledLbl, false);
}

// The reverse of ShowPartPrice: it sets the same three widgets, so the two can be called in either
// order without leaving a stale one behind.
void GarageGUIController::ShowInstalled() {
  SetShown(partPriceLbl, false);
  SetShown(partBuyBtn, false);
  SetShown(partInstalledLbl, true);
}

void GarageGUIController::ShowMessage(const std::string& msg) {
  // `message` and `moneyTxt` refer to the text component directly, so they need no lookup as the
  // labels do.
  if (message) message->text = msg;
}

void GarageGUIController::ShowMoney(const std::string& text) {
  if (moneyTxt) moneyTxt->text = text;
}

void GarageGUIController::ShowMoney(const std::string& text, platform::Color clr) {
  // The new amount is written at once; only the colour change runs on over the following frames.
  ShowMoney(text);
  StartRoutine(ChangeColor(clr));
}

// Passes on the routine made by the shared flash, bound to the money text; ShowMoney starts it.
platform::Routine GarageGUIController::ChangeColor(platform::Color clr) { return moneyFlash_.Run(moneyTxt, clr); }

// A flash outlasts the call that began it, so one may still be under way when the HUD is disabled.
void GarageGUIController::OnDisabled() { moneyFlash_.Cancel(moneyTxt.get()); }

}  // namespace game
