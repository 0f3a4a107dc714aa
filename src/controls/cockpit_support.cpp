#include "controls/cockpit_support.h"

#include <cmath>

#include "scenes/game_controller.h"
#include "scenes/game_controller2.h"

namespace game {

platform::GameObject* FindPlayerCar(platform::Engine& engine) {
  platform::GameObject* main = engine.FindWithTag("MAIN");
  if (!main) return nullptr;
  if (const auto* freeRide = main->GetComponent<GameController2>()) return freeRide->GetPlayerCar();
  if (const auto* missions = main->GetComponent<GameController>()) return missions->GetPlayerCar();
  return nullptr;
}

void PointNeedle(platform::Transform& needle, float value, float top, int minAngle, int maxAngle) {
  // A dial without a top value is full for anything but 0, rather than pointing nowhere.
  const float size = std::fabs(value);
  const float t = top > 0 ? platform::mathf::Clamp01(size / top) : (size > 0 ? 1.0f : 0.0f);
  const float angle = static_cast<float>(minAngle) + static_cast<float>(maxAngle - minAngle) * t;
  needle.SetLocalRotation(platform::Quat::Euler(0, 0, -angle));
}

}  // namespace game
