#pragma once
// The player's money while a scene is loaded: loaded from the store at the
// first frame, checked against its digest, shown on the HUD beside it, and
// saved with its digest after every change. A stored amount whose digest does
// not match (changed outside the game) is reset to 0 and saved again.

#include <string>

#include "platform/engine/behaviour.h"
#include "scenes/money_display.h"

namespace platform {
class AudioSource;
}

namespace game {

class PlayerMoney : public platform::Behaviour {
  KB_COMPONENT(PlayerMoney)
 public:
  // Settings
  std::string preface;
  bool withSound = false;

  // State
  int money = 0;
  std::string clickSound = "coin_bay";
  MoneyDisplay* guiCtrl = nullptr;        // the mission HUD on this object
  MoneyDisplay* garageGuiCtrl = nullptr;  // the garage HUD on this object

  int GetMoney() const { return money; }
  void AddMoney(int _money, bool sound);
  void SaveMoney();
  // Stores an amount with its digest, as SaveMoney does, without a holder.
  static void StoreMoney(int amount);
  void LoadMoney();

  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  std::string AmountText() const { return std::to_string(money); }
  platform::AudioSource* coinSound_ = nullptr;
};

}  // namespace game
