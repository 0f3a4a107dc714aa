/*
 * Turns a player collider entering a trigger into one message for the object two levels up, then
 * keeps the cube quiet until it is re-armed. OnFirstFrame looks up the point, its spinner and the
 * cube's own renderer, and the trigger and visibility callbacks then work on those references. The
 * triggered flag links the two halves: OnTriggerEnter sets it, and the routine started by Restore
 * clears it after its wait.
 */
#include "missions/check_cube.h"

#include "missions/rotate.h"
#include "platform/core/fields.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "platform/core/world.h"

namespace game {

bool IsPlayer(const platform::Collider& collider) { return collider.gameObject().CompareTag("Player"); }

void CheckCube::Describe(platform::TypeBuilder<CheckCube>& t) {
  t.Readable("onTriggerMessage", &CheckCube::onTriggerMessage);
  t.Readable("myTransformParent", &CheckCube::myTransformParent);
  t.Readable("myTransformParentRotate", &CheckCube::myTransformParentRotate);
  t.Readable("myRenderer", &CheckCube::myRenderer);
  t.Readable("triggered", &CheckCube::triggered);
  t.Message("Restore", &CheckCube::Restore);
}

void CheckCube::OnFirstFrame() {
  TakeParts();
  const bool visible = myRenderer && myRenderer->visible();
  Spin(visible);
  ShowDecorations(visible);
}

void CheckCube::OnTriggerEnter(platform::Collider& other) {
  if (triggered || !IsPlayer(other)) return;
  // A cube switched on inside the car can hear it before its first frame.
  if (!myTransformParent) TakeParts();
  // Set before the message goes out, so a second player collider entering, or a handler that leads
  // back here, finds the cube already fired.
  triggered = true;
  Fire();
  if (myRenderer) myRenderer->SetEnabled(false);
  ShowDecorations(false);
}

void CheckCube::OnTriggerLeave(platform::Collider& other) {
  // Only a fired cube is restored, so leaving one that is still armed starts no routine.
  if (triggered && IsPlayer(other)) Restore();
}

void CheckCube::Restore() { StartRoutine(Untriggered()); }

platform::Routine CheckCube::Untriggered() {
  co_await platform::Wait(1);
  if (myRenderer) myRenderer->SetEnabled(true);
  ShowDecorations(true);
  // Cleared last, once the wait is over and the cube is shown again; until then an entering car is
  // ignored.
  triggered = false;
}

void CheckCube::OnBecameVisible() {
  Spin(true);
  ShowDecorations(true);
}

void CheckCube::OnBecameInvisible() {
  Spin(false);
  ShowDecorations(false);
}

void CheckCube::TakeParts() {
  platform::GameObject* point = gameObject().parent();
  myTransformParent = point;
  myTransformParentRotate = point ? point->GetComponent<Rotate>() : nullptr;
  myRenderer = GetComponent<platform::Renderer>();
}

// The message goes to the point's parent and carries the point, so one receiver can tell several
// cubes apart. With no point, or a point at the top of the scene, nothing is sent.
void CheckCube::Fire() {
  platform::GameObject* point = myTransformParent.get();
  platform::GameObject* receiver = point ? point->parent() : nullptr;
  if (!receiver) return;
  world().SendMessage(*receiver, onTriggerMessage, platform::Value(point), platform::MessageMode::ReceiverExpected);
}

void CheckCube::Spin(bool spin) {
  if (myTransformParentRotate) myTransformParentRotate->SetEnabled(spin);
}

void CheckCube::ShowDecorations(bool show) {
  // A copy: switching a decoration may run callbacks that change the children.
  for (platform::GameObject* child : std::vector<platform::GameObject*>(gameObject().children())) child->SetActive(show);
}

}  // namespace game
