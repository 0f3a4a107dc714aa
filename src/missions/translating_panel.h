#pragma once
// A HUD panel that slides down into place when shown and back up when
// hidden. It rests at local (0, 0, 0) and hides at (0, 60, 0); the slide runs
// on game time, so it stands still while the game is frozen. Hiding waits
// `delayBeforeHide` first, and a hide already waiting is not cancelled by a
// later show. The panel stays active: it only moves.

#include "platform/engine/behaviour.h"

namespace game {

class TranslatingPanel : public platform::Behaviour {
  KB_COMPONENT(TranslatingPanel)
 public:
  static constexpr platform::Vec3 kRest{0, 0, 0};
  static constexpr platform::Vec3 kHidden{0, 60, 0};

  // Settings
  bool movingImmediatly = false;  // slide in as soon as the panel is enabled
  float delayBeforeHide = 0;      // seconds of game time
  float speed = 100;              // local position units per second

  // State
  platform::Ref<platform::GameObject> myTrans;
  platform::Vec3 start = kHidden;
  platform::Vec3 end = kRest;
  bool isMoving = false;
  float startTime = 0;
  float journeyLength = 0;

  void Show(bool show);
  platform::Routine HudRaceSetInactive();

  void OnEnabled() override;
  void OnFrame() override;

 private:
  void Slide(platform::Vec3 from, platform::Vec3 to);
};

}  // namespace game
