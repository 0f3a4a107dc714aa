/*
 * Turns pointer presses into a gradual pedal value: the pointer callbacks keep a list of the ids
 * held down, and each frame moves input according to whether that list is empty.
 */
#include "platform/vehicle/vehicle_button_control.h"

#include <algorithm>

#include "platform/core/world.h"

namespace platform {

void VehicleButtonControl::Describe(TypeBuilder<VehicleButtonControl>& t) {
  t.Setting("rampUp", &VehicleButtonControl::rampUp, Range::Above(0, 1000));
  t.Setting("rampDown", &VehicleButtonControl::rampDown, Range::Above(0, 1000));
  t.Readable("input", &VehicleButtonControl::input);
  t.Readable("pressed", [](const VehicleButtonControl& c) { return c.pressed(); });
}

void VehicleButtonControl::OnPointerDown(PointerEventData& data) {
  // An id is stored once even if its down arrives twice.
  if (std::find(pointersDown_.begin(), pointersDown_.end(), data.pointerId) == pointersDown_.end())
    pointersDown_.push_back(data.pointerId);
}

void VehicleButtonControl::OnPointerUp(PointerEventData& data) { std::erase(pointersDown_, data.pointerId); }

void VehicleButtonControl::OnFrame() {
  const float dt = world().time().deltaTime();
  // At rampUp 4, a 0.02 s frame adds 0.08. The floor at 0 makes a negative rate stand still.
  input = pressed() ? mathf::MoveTowards(input, 1, std::max(rampUp, 0.0f) * dt)
                   : mathf::MoveTowards(input, 0, std::max(rampDown, 0.0f) * dt);
}

void VehicleButtonControl::OnDisabled() {
  pointersDown_.clear();
  input = 0;
}

}  // namespace platform
