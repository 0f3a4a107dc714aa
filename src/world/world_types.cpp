/*
 * Registers the traffic and prop components with the platform's type registry in one call.
 */
#include "world/world_types.h"

#include "platform/core/type.h"
#include "world/broken_lamp.h"
#include "world/enabler_disabler.h"
#include "world/enabler_disabler1.h"
#include "world/hiding_transparent_material.h"
#include "world/moving_texture.h"
#include "world/svetofor.h"
#include "world/traffic_move.h"
#include "world/traffic_wheels.h"

namespace game {

// A new component needs its header included above and its own line here; compiling its class alone
// does not register it through this function.
void RegisterWorldTypes() {
  platform::RegisterType<BrokenLamp>();
  platform::RegisterType<MovingTexture>();
  platform::RegisterType<HidingTransparentMaterial>();
  platform::RegisterType<EnablerDisabler>();
  platform::RegisterType<EnablerDisabler1>();
  platform::RegisterType<TrafficMove>();
  platform::RegisterType<TrafficWheels>();
  platform::RegisterType<svetofor>();
}

}  // namespace game
