/*
 * Picks a scene name on the first frame, from the setting or the store, and hands it to LoadLevel,
 * which checks that the scene exists before asking the engine for it.
 */
#include "menu/level_loader.h"

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/data/prefs_store.h"
#include "platform/engine/engine.h"

namespace game {

void LevelLoader::Describe(platform::TypeBuilder<LevelLoader>& t) {
  t.Setting("readLevelFromPrefs", &LevelLoader::readLevelFromPrefs);
  t.SceneName("levelName", &LevelLoader::levelName);
  t.Message("LoadLevel", &LevelLoader::LoadLevel);
}

void LevelLoader::OnFirstFrame() {
  if (readLevelFromPrefs) {
    platform::PrefsStore& store = platform::PrefsStore::Current();
    // Replaces the levelName setting, so a later LoadLevel message also uses the stored name or
    // the fallback.
    levelName = kFallbackLevel;
    if (store.Contains(kPlayerLevelKey)) levelName = store.ReadString(kPlayerLevelKey);
  }
  LoadLevel();
}

void LevelLoader::LoadLevel() {
  // A copy, so that falling back below leaves levelName itself unchanged.
  std::string scene = levelName;
  if (!engine().HasScene(scene)) {
    platform::Log::Warning("LevelLoader: no scene \"" + scene + "\" to load; loading \"" + kFallbackLevel +
                           "\" instead");
    scene = kFallbackLevel;
  }
  engine().LoadScene(scene);
}

}  // namespace game
