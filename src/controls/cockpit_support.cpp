/*
 * Answers which car the player has and which one is being driven, and turns a value into a needle
 * angle. The lookups build on each other, from the main object to the player's car to the driven
 * car, and hold no state, so each call searches afresh.
 */
#include "controls/cockpit_support.h"

#include <cmath>

#include "platform/vehicle/vehicle_controller.h"
#include "scenes/game_controller.h"
#include "scenes/game_controller2.h"
#include "platform/engine/engine.h"
#include "platform/ui/navigation.h"

namespace game {
namespace {

// A frozen game's time scale is 1e-9; anything this low counts as frozen.
constexpr float kFrozenBelow = 1e-3f;

}  // namespace

platform::GameObject* PlayerCarOf(const platform::GameObject& main) {
  if (const auto* freeRide = main.GetComponent<GameController2>()) return freeRide->GetPlayerCar();
  // Reached only without a GameController2; one that returns no car still ends the search above.
  if (const auto* missions = main.GetComponent<GameController>()) return missions->GetPlayerCar();
  return nullptr;
}

platform::GameObject* FindPlayerCar(platform::Engine& engine) {
  const platform::GameObject* main = engine.FindWithTag("MAIN");
  return main ? PlayerCarOf(*main) : nullptr;
}

bool DrivenByPlayer(const platform::VehicleController& car) { return car.isActiveAndEnabled() && car.readUserInput; }

bool CarDrivenByPlayer(const platform::GameObject* car) {
  const auto* controller = car ? car->GetComponent<platform::VehicleController>() : nullptr;
  return controller && DrivenByPlayer(*controller);
}

platform::GameObject* FindDrivenCar(platform::Engine& engine) {
  platform::GameObject* playerCar = FindPlayerCar(engine);
  // A null player car fails this test too, so the scan below also covers a scene without a main
  // object.
  if (CarDrivenByPlayer(playerCar)) return playerCar;
  for (platform::VehicleController* car : engine.FindObjectsOfType<platform::VehicleController>())
    if (DrivenByPlayer(*car)) return &car->gameObject();
  return nullptr;
}

void PointNeedle(platform::Transform& needle, float value, float top, int minAngle, int maxAngle) {
  // A dial without a top value is full for anything but 0, rather than pointing nowhere.
  const float size = std::fabs(value);
  // For a top of 200, a value of 50 gives 0.25 and -300 gives 1. The test on `top` also avoids
  // dividing by 0.
  const float t = top > 0 ? platform::mathf::Clamp01(size / top) : (size > 0 ? 1.0f : 0.0f);
  // From 0 to 240 degrees, 0.25 gives 60, and the needle is turned to -60.
  const float angle = static_cast<float>(minAngle) + static_cast<float>(maxAngle - minAngle) * t;
  needle.SetLocalRotation(platform::Quat::Euler(0, 0, -angle));
}

bool GameFrozen(const platform::World& world) { return world.time().timeScale() < kFrozenBelow; }

bool PadDrives(platform::Engine& engine) { return !engine.navigation().active(); }

}  // namespace game
