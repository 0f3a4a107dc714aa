#pragma once
// A free-running blinker: while enabled it switches its target on and off,
// `speed` seconds (scaled time) each way; disabled, it leaves the target off.

#include "platform/engine/behaviour.h"

namespace game {

class Povorot : public platform::Behaviour {
  KB_COMPONENT(Povorot)
 public:
  // Settings
  float speed = 0.5f;
  platform::Ref<platform::GameObject> target;

  // State
  float timer = 0;

  void SetLightsEnabled(bool value);
  bool isLightsEnabled() const;

  void OnEnabled() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDisabled() override;
};

}  // namespace game
