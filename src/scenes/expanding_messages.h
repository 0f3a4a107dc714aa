#pragma once
// A pop-up message that grows from the centre of the canvas and fades out in
// its own colour, then destroys itself. Everything runs on scaled time, so it
// stands still while the game is frozen.

#include "platform/engine.h"
#include "platform/ui.h"

namespace game {

class ExpandingMessages : public platform::Behaviour {
  KB_COMPONENT(ExpandingMessages)
 public:
  // Settings
  float speed = 100;   // growth of the scale per second, on each axis
  float lifeTime = 2;  // seconds before the message destroys itself
  platform::Color color;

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
