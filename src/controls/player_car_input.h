#pragma once
// Feeds the on-screen drive controls into the cars of the mission scene. That
// scene's controller does not drive a car itself, and the missions hand the
// wheel to another car by its "ReadUserInput" flag, so every frame the first
// shown control panel is copied into each active, enabled drive controller
// whose readUserInput is true. With no panel shown the cars are released (all
// inputs at rest), so a pedal held while its panel closed does not stick.
//
// The drive controllers are found once, at the first frame, switched-off ones
// included; their state is checked every frame.

#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

class MobileButtons;

class PlayerCarInput : public platform::Behaviour {
  KB_COMPONENT(PlayerCarInput)
 public:
  // Settings
  std::vector<platform::Ref<MobileButtons>> mobileButtons;  // one per control panel, first shown wins

  // State
  std::vector<platform::Ref<platform::VehicleController>> controllers;

  // The panel that drives now: the first whose object is active, or none.
  MobileButtons* ActivePanel() const;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  static void Release(platform::VehicleController& car);
};

}  // namespace game
