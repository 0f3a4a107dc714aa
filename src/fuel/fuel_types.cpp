/*
 * Registers the fuel components in a single call, so that scene files can refer to them by name.
 * The fuel service is handled apart from them: its values are published through a reader function.
 */
#include "fuel/fuel_types.h"

#include "fuel/car_fuel_enforcer.h"
#include "fuel/car_fuel_ticker.h"
#include "fuel/fuel_can_pickup.h"
#include "fuel/fuel_hud.h"
#include "fuel/fuel_service.h"
#include "fuel/fuel_station_zone.h"
#include "fuel/gas_station_trigger.h"
#include "platform/services/service_fields.h"

namespace game {

void RegisterFuelTypes() {
  platform::RegisterType<CarFuelTicker>();
  platform::RegisterType<CarFuelEnforcer>();
  platform::RegisterType<FuelHud>();
  platform::RegisterType<FuelStationZone>();
  platform::RegisterType<FuelCanPickup>();
  platform::RegisterType<GasStationTrigger>();
  platform::RegisterServiceFields("FuelService", FuelService::ReadableValue);
}

}  // namespace game
