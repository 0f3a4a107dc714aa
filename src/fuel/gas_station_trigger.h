#pragma once
// Shows a marker while the player's car is inside a trigger volume: a
// collider whose own object is tagged "Player" entering shows `place`, one
// leaving hides it. It does not touch the fuel.

#include "platform/engine/behaviour.h"
#include "platform/core/fields.h"
#include "platform/physics/physics.h"

namespace game {

class GasStationTrigger : public platform::Behaviour {
  KB_COMPONENT(GasStationTrigger)
 public:
  static constexpr const char* kPlayerTag = "Player";

  // Settings
  platform::Ref<platform::GameObject> place;

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerLeave(platform::Collider& other) override;
};

}  // namespace game
