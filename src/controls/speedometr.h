#pragma once
// A speedometer needle: shows the player car's ground speed in km/h.
// - The car is the scene's player car (see FindPlayerCar), looked up once at
//   the first frame, with the sprite renderer of the needle's own object
//   (`image`; the needle works without one, as an interface picture).
// - Every 3rd frame it measures the speed from the car's physics body; in
//   between the needle keeps the last measured value.
// - Every frame the needle turns between minAnglePointer (0 km/h) and
//   maxAnglePointer (topSpeed and above): local rotation -angle about z.

#include "platform/engine/behaviour.h"
#include "platform/render/rendering.h"

namespace game {

class Speedometr : public platform::Behaviour {
  KB_COMPONENT(Speedometr)
 public:
  static constexpr int kFramesPerMeasurement = 3;

  // Settings
  float currentSpeed = 0;  // overwritten by each measurement
  float topSpeed = 150;
  int minAnglePointer = -90;
  int maxAnglePointer = 180;

  // State
  platform::Ref<platform::SpriteRenderer> image;
  int showSpeedCounter = 0;
  platform::Ref<platform::Transform> car;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void Measure();
};

}  // namespace game
