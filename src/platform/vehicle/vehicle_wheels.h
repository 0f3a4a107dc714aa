#pragma once
// Turns a car's wheels as it drives: every object of `wheels` (a wheel's
// mount, whatever wheel is fitted below it) spins about its own x axis by
// the car's forward speed over `radius`, backwards when the car reverses,
// and the ones of `steering` also turn about their up axis with the
// steering (the VehicleController's steerInput times its steerDegrees).
// Only the objects' own rotations are set, late in the frame, after the car
// has moved; a car standing still keeps its wheels where they stopped. It
// needs the VehicleController and the RigidBody on its own object and does
// nothing without them.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type.h"

namespace platform {

class VehicleWheels : public Component {
  KB_COMPONENT(VehicleWheels)

 public:
  std::vector<Ref<GameObject>> wheels;
  std::vector<Ref<GameObject>> steering;
  float radius = 0.33f;  // metres

  float spin() const { return spin_; }  // degrees turned so far, 0 .. 360

  void OnLateFrame() override;

 private:
  float spin_ = 0;
};

}  // namespace platform
