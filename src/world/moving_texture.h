#pragma once
// Scrolls the main texture of its object's renderer along its length, on
// game time: the offset is (0, -scrollSpeed x scaled time since start), so
// the texture stands still while the game is frozen, and after a pause in
// scrolling (renderer or scroller disabled) it goes on from where the time
// now puts it.
// - Scrolls the renderer's own material (a private copy), never the shared
//   asset, so other signs with the same material are left alone.
// - Without a renderer on its object it does nothing.

#include "platform/engine/behaviour.h"

namespace platform {
class Renderer;
}

namespace game {

class MovingTexture : public platform::Behaviour {
  KB_COMPONENT(MovingTexture)
 public:
  // Settings
  float scrollSpeed = 0.5f;  // texture lengths per second

  // State
  platform::Ref<platform::Renderer> rend;

  void OnFirstFrame() override;
  void OnFrame() override;
};

}  // namespace game
