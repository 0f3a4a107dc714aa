#pragma once
// What the two kinds of pop-up message share: a rise or growth speed, a life
// time, the fading opacity, and the life routine that centres the message on
// the canvas at its first frame and destroys it `lifeTime` seconds of scaled
// time later. Everything runs on scaled time, so a message stands still
// while the game is frozen.

#include "platform/engine/behaviour.h"
#include "platform/ui/ui.h"

namespace game {

class PopUpMessage : public platform::Behaviour {
  KB_COMPONENT(PopUpMessage)
 public:
  // Settings
  float speed = 100;
  float lifeTime = 2;  // seconds before the message destroys itself

  // State
  float alpha = 1;

  void OnFirstFrame() override;

 protected:
  // The text's colour with the current opacity; past full transparency the
  // opacity stays at 0 rather than going negative.
  void ShowFaded(platform::Color rgb);

  platform::Transform* rect_ = nullptr;  // its own placement on the canvas

 private:
  platform::Routine Live();

  platform::Ref<platform::Text> text_;
};

}  // namespace game
