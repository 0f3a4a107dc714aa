#pragma once
// The trigger cube under a point's spinning icon. Scene arrangement:
//   receiver (answers the message) / point (Rotate) / cube (this, a renderer,
//   a trigger volume) / decorations (any number of children).
// - Fires once when a collider tagged "Player" enters: hides itself and its
//   decorations and sends `onTriggerMessage` with the point to the receiver.
// - Re-arms 1 s of scaled time after Restore, which the car leaving the
//   volume calls, and so do the missions and the missions controller:
//   nothing re-arms while the game is frozen, and an inactive cube starts no
//   re-arming at all.
// - Its renderer's visibility drives the icon's spinner and the decorations,
//   whether fired or not.

#include <string>

#include "platform/engine/behaviour.h"

namespace platform {
class Collider;
class Renderer;
}  // namespace platform

namespace game {

class Rotate;

class CheckCube : public platform::Behaviour {
  KB_COMPONENT(CheckCube)
 public:
  // State
  std::string onTriggerMessage = "CheckCubeTriggered";
  platform::Ref<platform::GameObject> myTransformParent;  // the point
  platform::Ref<Rotate> myTransformParentRotate;
  platform::Ref<platform::Renderer> myRenderer;
  bool triggered = false;

  void Restore();
  platform::Routine Untriggered();

  void OnFirstFrame() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerLeave(platform::Collider& other) override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;

 private:
  void TakeParts();
  void Fire();
  void Spin(bool spin);
  void ShowDecorations(bool show);
};

// The player's car and its colliders carry this tag; nothing else fires a cube.
bool IsPlayer(const platform::Collider& collider);

}  // namespace game
