#pragma once
// The mission clock: counts the time left down on scaled time, shows it on
// the HUD and reports the time-out to the scene controller once. Because it
// counts scaled time, it stands still while the game is frozen.

#include <string>

#include "platform/engine/behaviour.h"

namespace game {

class GameController;
class GUIController;

// Seconds as the clock shows them: at least two digits before the point and
// exactly two after it, rounded half away from zero ("07.50", "60.00").
std::string FormatClock(float seconds);

class Timer : public platform::Behaviour {
  KB_COMPONENT(Timer)
 public:
  // State
  float timeLeft = 0;
  bool startTimer = false;
  platform::Ref<GameController> gameCtrl;
  platform::Ref<GUIController> guiCtrl;

  void StartTimer(float time);
  void StartTimer();
  void StopTimer();

  void OnCreated() override;
  void OnFrame() override;
};

}  // namespace game
