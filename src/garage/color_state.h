#pragma once
// The lock state of one paint colour. Only Opened is ever stored; a colour
// locked by money has no purchase path and is applied like an open one.

#include <string>

#include "platform/core/type.h"

namespace game {

enum class ColorState { Opened = 0, ClosedByAds = 1, ClosedByTime = 2, ClosedByMoney = 3 };
KB_ENUM(ColorState, {"Opened", 0}, {"ClosedByAds", 1}, {"ClosedByTime", 2}, {"ClosedByMoney", 3})

// Where the state of colour `colour` of car `car` is stored: "ColorState_1_4".
inline std::string ColorStateKey(int car, int colour) {
  return "ColorState_" + std::to_string(car) + "_" + std::to_string(colour);
}

}  // namespace game
