/*
 * Registers the component types before running the advert and volume start-up, in that order.
 */
#include "game/boot.h"

#include "ads/ads_types.h"
#include "game/game_types.h"
#include "menu/master_volume.h"
#include "platform/engine/engine.h"

namespace game {

void Boot(platform::Engine& engine) {
  RegisterAllTypes();
  BootAds(engine);
  MasterVolume::Boot(engine);
}

}  // namespace game
