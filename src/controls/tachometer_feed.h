#pragma once
// Hands the player car's engine speed to a rev counter every frame, so that
// the Tachometr moves in play.
// - The car is the scene's player car (see FindPlayerCar), looked up once at
//   the first frame; its drive controller is the first VehicleController on
//   it or its children. Without one, the rev counter is left alone.
// - `tachometer` left empty means the Tachometr on this object. Placed before
//   it on the object, the needle shows the engine speed of the same frame.

#include "controls/tachometr.h"
#include "platform/engine/behaviour.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

class TachometerFeed : public platform::Behaviour {
  KB_COMPONENT(TachometerFeed)
 public:
  // Settings
  platform::Ref<Tachometr> tachometer;

  // State
  platform::Ref<platform::VehicleController> carController;

  void OnFirstFrame() override;
  void OnFrame() override;
};

}  // namespace game
