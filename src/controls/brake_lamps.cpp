/*
 * Watches the brake input each frame and passes only changes on to CarLights.
 */
#include "controls/brake_lamps.h"

#include "controls/car_lights.h"
#include "platform/core/fields.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

void BrakeLamps::Describe(platform::TypeBuilder<BrakeLamps>& t) {
  t.Setting("threshold", &BrakeLamps::threshold, platform::Range::Between(0, 1));
  t.Readable("braking", [](const BrakeLamps& b) { return b.braking; });
}

// Sent without comparing, so that the flag and the lamps start out agreeing.
void BrakeLamps::OnFirstFrame() { Show(false); }

void BrakeLamps::OnFrame() {
  const auto* car = GetComponent<platform::VehicleController>();
  // Without a vehicle controller, or with an input exactly at the threshold, the car counts as not
  // braking.
  const bool now = car && car->readUserInput && car->brakeInput > threshold;
  if (now != braking) Show(now);
}

void BrakeLamps::Show(bool on) {
  braking = on;
  if (auto* lights = GetComponent<CarLights>()) lights->StopMove(on);
}

}  // namespace game
