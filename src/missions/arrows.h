#pragma once
// A sign that alternates the main picture of its renderer's own material
// between two pictures every `delay` seconds of game time, starting with
// `texture2`. While the game is frozen it does not change.

#include "platform/data/assets.h"
#include "platform/engine/behaviour.h"

namespace platform {
class Renderer;
}

namespace game {

class Arrows : public platform::Behaviour {
  KB_COMPONENT(Arrows)
 public:
  // Settings
  const platform::Texture* texture1 = nullptr;
  const platform::Texture* texture2 = nullptr;
  float delay = 0;  // seconds between changes

  // State
  bool tex1 = false;  // which picture comes next
  platform::Ref<platform::Renderer> mr;
  float currentTime = 0;
  float nextTime = 0;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void Change();
};

}  // namespace game
