#pragma once
// Makes the fuel components known by name to scene files and scenario steps,
// and the fuel service's readable values known as "@FuelService.NAME".

namespace game {
void RegisterFuelTypes();
}
