/*
 * Keeps each unlock as one integer preference. Reading and writing both build the key with KeyOf,
 * so they agree: "feature_id" becomes "unlock_feature_id".
 */
#include "ads/unlock_storage.h"

#include "platform/data/prefs_store.h"

namespace game {

namespace {
std::string KeyOf(const std::string& id) { return std::string(PrefsUnlockStorage::Key) + id; }
}  // namespace

bool PrefsUnlockStorage::IsUnlocked(const std::string& id) {
  return platform::PrefsStore::Current().ReadInt(KeyOf(id), 0) == 1;
}

void PrefsUnlockStorage::SetUnlocked(const std::string& id) {
  platform::PrefsStore& store = platform::PrefsStore::Current();
  store.WriteInt(KeyOf(id), 1);
  store.Flush();
}

}  // namespace game
