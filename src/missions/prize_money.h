#pragma once
// Money packs about the city: each direct child of this object is a pack (a
// point with a trigger cube). Driving into one pays `prizeAmount` and removes
// the pack for good; which packs are gone is stored under "moneyPack", one
// character per pack in child order, "1" there and "0" collected.
// - A stored text shorter than the packs leaves the packs it does not cover
//   as the scene made them; they are written with the next pickup.
// - A stored text longer than the packs (a scene that lost packs) keeps its
//   extra characters, which never address a pack.

#include <string>
#include <vector>

#include "platform/engine/behaviour.h"

namespace game {

class GameController;

class PrizeMoney : public platform::Behaviour {
  KB_COMPONENT(PrizeMoney)
 public:
  static constexpr std::string_view kKey = "moneyPack";

  // Settings
  int prizeAmount = 0;

  // State
  std::vector<platform::Ref<platform::GameObject>> pack;
  std::string moneyPack;
  platform::Ref<GameController> gameCtrl;

  void CheckCubeTriggered(platform::GameObject* packObject);

  void OnCreated() override;

 private:
  void Load();
  void ShowPacks();
};

}  // namespace game
