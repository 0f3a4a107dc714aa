#pragma once
// Makes the vehicle package's component types known by name to scene files.

namespace platform {
void RegisterVehicleTypes();
}
