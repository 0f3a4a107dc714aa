#pragma once
// A chain of checkpoints driven in order: the first is switched on at the
// first frame, and each one passed switches on the next. Every pass is
// reported to the object tagged "MAIN" with the count so far as text:
// "CheckpointTriggered" while checkpoints remain, "FinishLineTriggered" for
// the last one.

#include <vector>

#include "platform/engine/behaviour.h"

namespace game {

class Checkpoints : public platform::Behaviour {
  KB_COMPONENT(Checkpoints)
 public:
  // Settings
  std::vector<platform::Ref<platform::GameObject>> checkpoints;  // in driving order

  // State
  platform::Ref<platform::GameObject> main;
  int countFindedCheckpoints = 0;

  void CheckpointTriggered();

  void OnFirstFrame() override;
};

}  // namespace game
