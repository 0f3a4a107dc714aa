#pragma once
// The race's start area, a trigger volume under the race's mission object:
// when the player's car leaves it, it tells its parent "StartRace" and
// switches itself off, so it reacts once per activation.

#include "platform/engine/behaviour.h"

namespace platform {
class Collider;
}

namespace game {

class StartPoint : public platform::Behaviour {
  KB_COMPONENT_PLAIN(StartPoint)
 public:
  void OnTriggerLeave(platform::Collider& other) override;
};

}  // namespace game
