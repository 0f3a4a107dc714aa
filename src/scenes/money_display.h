#pragma once
// A HUD that shows the player's money: the mission HUD and the garage HUD
// both offer it, and the money holder talks to whichever sits beside it.

#include <string>

#include "platform/core/math.h"

namespace game {

class MoneyDisplay {
 public:
  enum class Kind { MissionHud, GarageHud };

  virtual ~MoneyDisplay() = default;
  virtual Kind moneyDisplayKind() const = 0;
  // Sets the money text.
  virtual void ShowMoney(const std::string& message) = 0;
  // Sets the money text and flashes it in `clr` for a second.
  virtual void ShowMoney(const std::string& message, platform::Color clr) = 0;
};

}  // namespace game
