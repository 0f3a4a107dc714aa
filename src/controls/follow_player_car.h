#pragma once
// Keeps its object `offset` above the car the player drives (FindDrivenCar):
// the player's car, or the car a mission handed the wheel to. It moves late in
// the frame, once the cars have moved, so the navigation arrow it carries
// points at the goal from wherever the car is. With no such car it stays
// where it is.
//
// The car found is kept while it is still driven by the player, and looked
// up again once it is not.

#include "platform/engine/behaviour.h"

namespace game {

class FollowPlayerCar : public platform::Behaviour {
  KB_COMPONENT(FollowPlayerCar)
 public:
  // Settings
  platform::Vec3 offset{0, 3, 0};  // world units from the car's position

  // State
  platform::Ref<platform::GameObject> car;

  void OnLateFrame() override;
};

}  // namespace game
