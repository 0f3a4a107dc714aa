#pragma once
// The stop lamps follow the brake: while the car's drive controller reads
// its brake input above `threshold` (and reads the user's input at all), the
// car's CarLights shows its stop lamp lit (StopMove(true)); once the brake
// is let go, unlit. It tells CarLights only when that changes, so the lamps
// are the lights' own between changes. A car without CarLights or a drive
// controller on its object is left alone.

#include "platform/engine/behaviour.h"

namespace game {

class CarLights;

class BrakeLamps : public platform::Behaviour {
  KB_COMPONENT(BrakeLamps)
 public:
  // Settings
  float threshold = 0.05f;

  // State
  bool braking = false;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void Show(bool on);
};

}  // namespace game
