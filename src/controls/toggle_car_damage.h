#pragma once
// The car damage switch on a settings panel. The choice is stored under
// "CarDamage" (1 on, anything else off, missing off) only when the player
// confirms with OK; changing the switch alone stores nothing.
// - When created it reads the stored choice and sets the switch to it; the
//   switch's value-changed event is wired to OnCarDamageToggle.
// - OK also applies the choice to the car of the play scene: it sends
//   "SetCarDamage" (no receiver required) to the scene's main object, which
//   the mission and free-ride controllers answer; both apply the stored
//   choice by themselves when they start.

#include <string_view>

#include "platform/engine/behaviour.h"

namespace game {

class ToggleCarDamage : public platform::Behaviour {
  KB_COMPONENT(ToggleCarDamage)
 public:
  static constexpr std::string_view kCarDamageKey = "CarDamage";

  // Settings
  platform::Ref<platform::GameObject> toggleCarDamage;  // carries the Toggle

  // State
  bool carDamage = true;  // until the stored value is read
  int carDamageInt = 0;

  // Whether the stored choice is damage on.
  static bool StoredCarDamage();

  void LoadSetting();
  void OnCarDamageToggle(bool damage);
  void OnBtnOk();
  void SaveSetting();

  void OnCreated() override;
};

}  // namespace game
