/*
 * Turns the raw axis values and key states held by Input into pad readings.
 */
#include "platform/ui/gamepad.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/input.h"

namespace platform::pad {

bool IsAxis(std::string_view name) { return std::find(kAxes.begin(), kAxes.end(), name) != kAxes.end(); }

float ReadPadAxis(const Input& input, std::string_view axis) {
  const bool trigger = axis == kLeftTrigger || axis == kRightTrigger;
  const float deadZone = trigger ? kTriggerDeadZone : kStickDeadZone;
  const float value = std::clamp(input.GetAxis(axis), trigger ? 0.0f : -1.0f, 1.0f);
  const float beyond = std::abs(value) - deadZone;
  if (beyond <= 0) return 0;
  // A stick at 0.575 is 0.425 beyond its dead zone, and 0.425 / 0.85 reads 0.5; copysign restores
  // the direction.
  return std::copysign(beyond / (1 - deadZone), value);
}

bool AnyButtonDown(const Input& input) {
  return std::any_of(kButtons.begin(), kButtons.end(), [&](std::string_view b) { return input.GetKeyDown(b); });
}

}  // namespace platform::pad
