#pragma once
// The loading scene's forwarder: on its first frame it loads the scene it is
// set to, or with readLevelFromPrefs the scene stored under "playerLevel"
// (what the free-ride restart stored), falling back to "menu" when nothing
// is stored there. "playerLevel" is never cleared.
// - A scene that is not there to load (not listed, or an empty name) loads
//   "menu" instead, with one warning naming it, so the loading scene never
//   stays up for good.

#include <string>

#include "platform/engine/behaviour.h"

namespace game {

class LevelLoader : public platform::Behaviour {
  KB_COMPONENT(LevelLoader)
 public:
  static constexpr const char* kPlayerLevelKey = "playerLevel";
  static constexpr const char* kFallbackLevel = "menu";

  // Settings
  bool readLevelFromPrefs = false;
  std::string levelName;

  void LoadLevel();

  void OnFirstFrame() override;
};

}  // namespace game
