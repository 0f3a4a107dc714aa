#pragma once
// The loading scene's forwarder: on its first frame it loads the scene it is
// set to, or with readLevelFromPrefs the scene stored under "playerLevel"
// (what the free-ride restart stored), falling back to "menu" when nothing
// is stored there. "playerLevel" is never cleared.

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
