#pragma once
// What the cockpit gauges and buttons share: the player's car, found through
// the scene's main object, the car the player is driving, and the needle rule.

#include "platform/engine/engine.h"

namespace platform {
class VehicleController;
}

namespace game {

// The player's car as the main object gives it: `GameController2.GetPlayerCar()`
// (free ride), or `GameController.GetPlayerCar()` when it carries no
// GameController2 (the mission scene); none without either.
platform::GameObject* PlayerCarOf(const platform::GameObject& main);
// The same for the object tagged "MAIN"; none without one.
platform::GameObject* FindPlayerCar(platform::Engine& engine);

// A drive controller that the player's controls drive: active, enabled and
// reading the user's input.
bool DrivenByPlayer(const platform::VehicleController& car);
// A car whose drive controller is driven so (no car is not).
bool CarDrivenByPlayer(const platform::GameObject* car);
// The car the player drives now: the player's car while its drive controller
// reads the user's input, otherwise the first active car whose drive
// controller does (a car a mission handed the wheel to); none without either.
platform::GameObject* FindDrivenCar(platform::Engine& engine);

// The game is frozen (time scale 1e-9: paused, or a panel over it).
bool GameFrozen(const platform::World& world);
// The gamepad drives the car this frame: the interface's navigation left it
// alone (see Navigation::TakePad).
bool PadDrives(platform::Engine& engine);

// Points a needle for `value` on a dial whose needle stands at `minAngle`
// degrees for 0 and at `maxAngle` for `top` and above (a negative value
// counts as its size): the needle's local rotation becomes -angle about z.
void PointNeedle(platform::Transform& needle, float value, float top, int minAngle, int maxAngle);

}  // namespace game
