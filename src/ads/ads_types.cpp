/*
 * Makes the advert components known to the engine by type, then adds the ads manager's service
 * fields; booting is a separate step that only passes the engine on to the deferred-call host.
 */
#include "ads/ads_types.h"

#include "ads/ads_delay_host.h"
#include "ads/ads_manager.h"
#include "ads/ads_triggers.h"
#include "ads/confirm_dialog.h"
#include "ads/lockable_overlay.h"
#include "platform/engine/engine.h"

namespace game {

void RegisterAdsTypes() {
  platform::RegisterType<AdsDelayHost>();
  platform::RegisterType<AdsManager>();
  platform::RegisterType<AdsPeriodically>();
  platform::RegisterType<AdsRunAtStart>();
  platform::RegisterType<AdsTester>();
  platform::RegisterType<ConfirmDialog>();
  platform::RegisterType<LockableOverlay>();
  RegisterAdsManagerServiceFields();
}

void BootAds(platform::Engine& engine) { AdsDelayHost::Boot(engine); }

}  // namespace game
