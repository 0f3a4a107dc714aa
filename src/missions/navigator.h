#pragma once
// The navigation arrow of missions 3 to 5: at every physics step it turns
// towards the goal's position taken at SetTarget, by at most 7 radians per
// second, with the world's up as up. A goal that moves later is not followed.

#include "platform/engine/behaviour.h"

namespace game {

class Navigator : public platform::Behaviour {
  KB_COMPONENT(Navigator)
 public:
  static constexpr float kTurnRadiansPerSecond = 7;

  // Settings
  platform::Ref<platform::GameObject> target;

  // State
  platform::Ref<platform::GameObject> myTransform;
  platform::Vec3 targetCalc;  // the goal's world position at SetTarget

  void SetTarget(platform::GameObject* _target);

  void OnFirstFrame() override;
  void OnPhysicsStep() override;
};

// Turns `current` towards the direction of `target` by at most `maxRadians`,
// keeping its length; the direction itself once within reach.
platform::Vec3 RotateTowards(platform::Vec3 current, platform::Vec3 target, float maxRadians);

}  // namespace game
