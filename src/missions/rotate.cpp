/*
 * Spins its object about the vertical axis at a steady rate, and disables itself when the speed is
 * not positive.
 */
#include "missions/rotate.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

void Rotate::Describe(platform::TypeBuilder<Rotate>& t) {
  t.Setting("rotateSpeed", &Rotate::rotateSpeed);
  t.Readable("myTransform", &Rotate::myTransform);
}

void Rotate::OnFirstFrame() { myTransform = &gameObject(); }

void Rotate::OnFrame() {
  if (rotateSpeed <= 0) {
    SetEnabled(false);
    return;
  }
  // Scaling by frame time keeps the rate independent of frame rate: 50 degrees per second over
  // 0.02 s is 1 degree.
  if (myTransform) myTransform->transform().Rotate({0, rotateSpeed * world().time().deltaTime(), 0});
}

}  // namespace game
