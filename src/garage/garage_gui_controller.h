#pragma once
// The garage's HUD: the car widgets under the car on the stand (select
// control, selected label, price label, buy control, lock icon), the tuning
// widgets under the part cells, the money text, a message text and the
// garage's dialogs. It shows, hides and fills them for the garage
// controller, the tuning controller, the paint and the money holder beside
// it; the dialogs' own controls are wired in the scene.
// - The money flash is the shared MoneyFlash: overlapping flashes all end
//   in the normal colour, the last one 1 s after it began.

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/ui/ui.h"
#include "scenes/money_display.h"
#include "scenes/money_flash.h"

namespace game {

class GarageGUIController : public platform::Behaviour, public MoneyDisplay {
  KB_COMPONENT(GarageGUIController)
 public:
  // Settings
  platform::Ref<platform::GameObject> selectBtn;
  platform::Ref<platform::GameObject> selectLbl;
  platform::Ref<platform::GameObject> priceLbl;  // with a text
  platform::Ref<platform::GameObject> buyBtn;
  platform::Ref<platform::GameObject> lockIcon;
  platform::Ref<platform::GameObject> dialogBuying;
  platform::Ref<platform::GameObject> dialogBuyingPart;
  platform::Ref<platform::GameObject> dialogNoMoney;
  platform::Ref<platform::GameObject> dialogFreeCoins;
  platform::Ref<platform::GameObject> dialogShowVideo;
  platform::Ref<platform::GameObject> dialogTimeRemain;
  platform::Ref<platform::GameObject> dialogNoConnection;
  platform::Ref<platform::GameObject> dialogNoVideo;
  platform::Ref<platform::GameObject> partPriceLbl;  // with a text
  platform::Ref<platform::GameObject> partBuyBtn;
  platform::Ref<platform::GameObject> partInstalledLbl;
  platform::Ref<platform::Text> message;
  platform::Ref<platform::Text> moneyTxt;

  // State
  std::string prefacePrice = "price : ";

  // Shows or hides a widget or dialog; a missing one is skipped.
  static void SetShown(const platform::Ref<platform::GameObject>& widget, bool shown);

  void CarLocked(bool locked);
  void SetPrice(int price);
  void DisabledAll();
  void CarSelected(bool selected);
  void ShowDialogFreeCoins();
  void ShowDialogNoVideo();
  void ShowPartPrice(const std::string& price);
  void ShowInstalled();
  void ShowMessage(const std::string& msg);
  Kind moneyDisplayKind() const override { return Kind::GarageHud; }
  void ShowMoney(const std::string& text) override;
  void ShowMoney(const std::string& text, platform::Color clr) override;
  platform::Routine ChangeColor(platform::Color clr);

  void OnDisabled() override;

 private:
  MoneyFlash moneyFlash_;
};

}  // namespace game
