#pragma once
// What the cockpit gauges share: the player's car, found through the scene's
// main object, and the needle rule.

#include "platform/core/engine.h"

namespace game {

// The player's car: `GameController2.GetPlayerCar()` on the object tagged
// "MAIN" (free ride), or `GameController.GetPlayerCar()` there when it
// carries no GameController2 (the mission scene); none without either.
platform::GameObject* FindPlayerCar(platform::Engine& engine);

// Points a needle for `value` on a dial whose needle stands at `minAngle`
// degrees for 0 and at `maxAngle` for `top` and above (a negative value
// counts as its size): the needle's local rotation becomes -angle about z.
void PointNeedle(platform::Transform& needle, float value, float top, int minAngle, int maxAngle);

}  // namespace game
