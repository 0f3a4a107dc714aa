/*
 * Builds the shared settings on the first Current() call, starting from the header's defaults.
 */
#include "platform/vehicle/vehicle_settings.h"

namespace platform {

VehicleSettings& VehicleSettings::Current() {
  static VehicleSettings settings;
  return settings;
}

}  // namespace platform
