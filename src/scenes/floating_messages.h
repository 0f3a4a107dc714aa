#pragma once
// A pop-up message that rises from the centre of the canvas and fades out,
// then destroys itself. Everything runs on scaled time, so it stands still
// while the game is frozen.

#include "platform/engine.h"
#include "platform/ui.h"

namespace game {

class FloatingMessages : public platform::Behaviour {
  KB_COMPONENT(FloatingMessages)
 public:
  // Settings
  float speed = 100;   // rise, in interface units per second
  float lifeTime = 2;  // seconds before the message destroys itself

  // State
  float alpha = 1;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  platform::Routine Live();

  platform::Transform* rect_ = nullptr;  // its own placement on the canvas
  platform::Ref<platform::Text> text_;
};

}  // namespace game
