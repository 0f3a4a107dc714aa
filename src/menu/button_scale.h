#pragma once
// Makes a button pulse while the fuel tank is low or empty: the low-fuel
// warning or the empty tank starts the pulse, a level above half a tank
// stops it (exactly half does not), and a stopped button is back at scale 1
// at its next frame.
// - The pulse swings the scale of the button's rectangle between 1 and 1.1,
//   by speedScale per second on unscaled frame time capped at 0.017 s a
//   frame, so it goes on while the game is frozen and slows down below
//   about 59 frames a second. It turns once the horizontal scale has passed
//   a limit, so it may overshoot each limit by one frame's step.
// - Listens to the fuel service from when it is created until it is
//   destroyed, switched on or not.
// - Without a rectangle on its object it does nothing.

#include "platform/engine/behaviour.h"
#include "platform/core/event.h"

namespace game {

class ButtonScale : public platform::Behaviour {
  KB_COMPONENT(ButtonScale)
 public:
  static constexpr float kMaxFrameTime = 0.017f;
  static constexpr float kTopScale = 1.1f;
  static constexpr float kStopAboveLevel = 0.5f;

  // Settings
  float speedScale = 0.2f;

  // State
  platform::Ref<platform::Transform> rt;
  bool init = false;
  bool down = false;

  void OnWarn(float secondsLeft);
  void OnEmpty();
  void OnFuelChanged01(float f01);

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  platform::ScopedSubscription warnSubscription_;
  platform::ScopedSubscription emptySubscription_;
  platform::ScopedSubscription changedSubscription_;
};

}  // namespace game
