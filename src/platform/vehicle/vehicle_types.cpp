/*
 * Registers the package's five components in one call; a further component needs its own line
 * here, and its header above, before this call makes it known.
 */
#include "platform/vehicle/vehicle_types.h"

#include "platform/vehicle/vehicle_button_control.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_wheel_control.h"
#include "platform/vehicle/vehicle_wheels.h"

namespace platform {

void RegisterVehicleTypes() {
  RegisterType<VehicleController>();
  RegisterType<VehicleButtonControl>();
  RegisterType<VehicleWheelControl>();
  RegisterType<VehicleCamera>();
  RegisterType<VehicleWheels>();
}

}  // namespace platform
