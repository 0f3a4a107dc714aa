#pragma once
// Records which version of the game last ran on the device, so that a later
// version can tell an upgrade from a fresh install. On its first frame it
// reads "VersionCode" into oldVersionCode (0 when nothing is stored: a fresh
// install), then stores newVersionCode there, lower than the stored code or
// not. Patch, the upgrade step between the two, has nothing to do in this
// version and nothing calls it.
// newVersionCode defaults to this build's own code, taken from the project
// version when the game is built, so a scene need not repeat it.

#include "platform/engine/behaviour.h"

namespace game {

class Patches : public platform::Behaviour {
  KB_COMPONENT(Patches)
 public:
  static constexpr const char* kVersionCodeKey = "VersionCode";
  static const int kBuildVersionCode;

  // Settings
  int newVersionCode = kBuildVersionCode;

  // State
  int oldVersionCode = 0;

  void LoadVersionCode();
  void SaveVersionCode();
  void Patch();

  void OnFirstFrame() override;
};

}  // namespace game
