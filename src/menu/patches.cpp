/*
 * Carries the version code of the previous run over into oldVersionCode and then replaces the
 * stored code with the current one.
 */
#include "menu/patches.h"

#include "platform/core/fields.h"
#include "platform/data/prefs_store.h"

namespace game {

const int Patches::kBuildVersionCode = KB_VERSION_CODE;

void Patches::Describe(platform::TypeBuilder<Patches>& t) {
  t.Setting("newVersionCode", &Patches::newVersionCode);
  t.Readable("oldVersionCode", &Patches::oldVersionCode);
  t.Message("LoadVersionCode", &Patches::LoadVersionCode);
  t.Message("SaveVersionCode", &Patches::SaveVersionCode);
  t.Message("Patch", &Patches::Patch);
}

void Patches::OnFirstFrame() {
  // Loading must come first. With 12 stored and newVersionCode 15, oldVersionCode becomes 12 and
  // the store 15; saving first would make both 15 and lose the upgrade.
  LoadVersionCode();
  SaveVersionCode();
}

void Patches::LoadVersionCode() {
  platform::PrefsStore& store = platform::PrefsStore::Current();
  if (store.Contains(kVersionCodeKey)) oldVersionCode = store.ReadInt(kVersionCodeKey);
}

void Patches::SaveVersionCode() { platform::PrefsStore::Current().WriteInt(kVersionCodeKey, newVersionCode); }

void Patches::Patch() {}

}  // namespace game
