#pragma once
// A rev counter needle: shows the engine speed handed to it by
// SetCurrentRpm (a TachometerFeed does so in play), or as set in the scene.
// - Every frame the needle turns between minAnglePointer (0) and
//   maxAnglePointer (topRPM and above), a negative value as far as its size:
//   local rotation -angle about z.
// - `image` is the sprite renderer of its own object, looked up at the first
//   frame; the needle works without one, as an interface picture.

#include "platform/engine/behaviour.h"
#include "platform/render/rendering.h"

namespace game {

class Tachometr : public platform::Behaviour {
  KB_COMPONENT(Tachometr)
 public:
  // Settings
  float currentRPM = 0;
  float topRPM = 8000;
  int minAnglePointer = -90;
  int maxAnglePointer = 180;

  // State
  platform::Ref<platform::SpriteRenderer> image;

  void SetCurrentRpm(float _currentRPM) { currentRPM = _currentRPM; }

  void OnFirstFrame() override;
  void OnFrame() override;
};

}  // namespace game
