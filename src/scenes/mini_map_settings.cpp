/*
 * Writes the toggle's choice to the store before handing it to the maps, and refills the toggle
 * from the store, not from a map.
 */
#include "scenes/mini_map_settings.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/data/prefs_store.h"
#include "scenes/mini_map.h"

namespace game {

void MiniMapSettings::Describe(platform::TypeBuilder<MiniMapSettings>& t) {
  t.Setting("northUpToggle", &MiniMapSettings::northUpToggle);
  t.Message("SetNorthUp", &MiniMapSettings::SetNorthUp);
}

void MiniMapSettings::SetNorthUp(bool keepNorthUp) {
  platform::PrefsStore::Current().WriteInt(MiniMap::kNorthUpKey, keepNorthUp ? 1 : 0);
  for (MiniMap* map : world().FindObjectsOfType<MiniMap>(true)) map->SetNorthUp(keepNorthUp);
}

void MiniMapSettings::OnEnabled() {
  // Without notifying, since the toggle's change event calls SetNorthUp, which would store the
  // same value again.
  if (platform::Toggle* toggle = northUpToggle.get()) toggle->SetIsOnWithoutNotify(MiniMap::StoredNorthUp());
}

}  // namespace game
