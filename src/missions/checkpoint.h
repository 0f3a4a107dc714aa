#pragma once
// One checkpoint of a chain: when the player's car drives in, it marks
// itself passed, switches itself off and tells its parent
// "CheckpointTriggered".

#include "platform/engine/behaviour.h"

namespace platform {
class Collider;
}

namespace game {

class Checkpoint : public platform::Behaviour {
  KB_COMPONENT(Checkpoint)
 public:
  // Settings
  bool isTriggered = false;

  void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
