#pragma once
// Switches between checkpoint chains ("levels"): each level object has a
// direct child named "Checkpoints" carrying the chain, and the chosen
// level's chain hears the checkpoints passed.

#include <vector>

#include "platform/engine/behaviour.h"

namespace game {

class CpController : public platform::Behaviour {
  KB_COMPONENT(CpController)
 public:
  // Settings
  std::vector<platform::Ref<platform::GameObject>> levels;
  int indexCurrentLevel = 0;

  // State
  platform::Ref<platform::GameObject> checkpoints;  // the chosen level's chain

  void SetLevel(int _indexCurrentLevel);
  void CheckpointTriggered();
};

}  // namespace game
