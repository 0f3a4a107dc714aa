#pragma once
// The spinning icon of a mission point, artefact, checkpoint or pack: turns
// about its own up axis on scaled time, so it stands still while the game is
// frozen. A speed of 0 or less switches the spinner off at its next step.

#include "platform/engine/behaviour.h"

namespace game {

class Rotate : public platform::Behaviour {
  KB_COMPONENT(Rotate)
 public:
  // Settings
  float rotateSpeed = 50;  // degrees per second

  // State
  platform::Ref<platform::GameObject> myTransform;

  void OnFirstFrame() override;
  void OnFrame() override;
};

}  // namespace game
