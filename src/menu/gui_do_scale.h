#pragma once
// Makes an image grow and shrink without end: on its first frame its
// rectangle's scale starts to move, over 1 s, from its current value to that
// value plus `scale`, then back over 1 s, and so on, eased in and out at
// both ends, on scaled time (a frozen game holds it). Pause holds every
// animation of the rectangle where it is.
// Without an image or a rectangle on its object nothing moves.

#include "platform/engine/behaviour.h"

namespace game {

class GuiDoScale : public platform::Behaviour {
  KB_COMPONENT(GuiDoScale)
 public:
  static constexpr float kSwingSeconds = 1;

  // Settings
  platform::Vec3 scale;

  // State
  platform::Ref<platform::Transform> rectTransform;

  void Pause();

  void OnFirstFrame() override;
};

}  // namespace game
