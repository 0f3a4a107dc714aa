#pragma once
// Lets a scrolling texture scroll only while it is on screen: enables the
// MovingTexture on its object when the object's renderer comes into the
// camera's view and disables it when the renderer leaves it. Since the
// scroller follows game time, a sign that comes back into view shows the
// offset the time puts it at.
// - The scroller is taken on the first frame; an object without one makes
//   every later step do nothing.
// - Only changes of visibility count: a renderer that is never seen leaves
//   the scroller as it started.

#include "platform/engine/behaviour.h"

namespace game {

class MovingTexture;

class HidingTransparentMaterial : public platform::Behaviour {
  KB_COMPONENT(HidingTransparentMaterial)
 public:
  // State
  platform::Ref<MovingTexture> movingTex;

  void OnFirstFrame() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;

 private:
  void Scroll(bool scroll);
};

}  // namespace game
