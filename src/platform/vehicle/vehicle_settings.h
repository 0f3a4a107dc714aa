#pragma once
// The vehicle package's process-wide settings: which kind of controller
// drives the cars, which on-screen steering scheme is in force and how
// strongly tilting the phone steers.
// - One instance lives for the whole process; scene loads leave it alone.
// - The package's controls read nothing from it by themselves: the game reads
//   and writes it to arrange its driving panel.
// Main thread only.

#include "platform/core/type.h"

namespace platform {

enum class VehicleControllerType { Keyboard = 0, Mobile = 1, Gamepad = 2 };
KB_ENUM(VehicleControllerType, {"Keyboard", 0}, {"Mobile", 1}, {"Gamepad", 2})

// Numbered by how the steering is given: by buttons, by a wheel, by the device.
// Other values may be stored and are kept as they are.
enum class VehicleControlScheme { Arrows = 0, SteeringWheel = 1, Accelerometer = 2 };
KB_ENUM(VehicleControlScheme, {"Arrows", 0}, {"SteeringWheel", 1}, {"Accelerometer", 2})

class VehicleSettings {
 public:
  VehicleControllerType controllerType = VehicleControllerType::Keyboard;
  VehicleControlScheme controlScheme = VehicleControlScheme::Arrows;
  // Steering input per g of sideways device acceleration.
  float accelerometerSensitivity = 2;

  static VehicleSettings& Current();
  // Back to the defaults above (a fresh process, or a test).
  static void ResetToDefaults() { Current() = VehicleSettings(); }
};

}  // namespace platform
