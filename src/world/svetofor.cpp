/*
 * Gives the object a rigid body at its first hit by the player.
 */
#include "world/svetofor.h"

#include "platform/core/fields.h"
#include "platform/physics/physics.h"
#include "platform/core/world.h"

namespace game {

void svetofor::Describe(platform::TypeBuilder<svetofor>& t) { t.Readable("triggered", &svetofor::triggered); }

void svetofor::OnCollision(const platform::Collision& collision) {
  // The flag is tested first, so a light already hit skips the tag check.
  if (triggered || !collision.gameObject->CompareTag("Player")) return;
  triggered = true;
  if (!GetComponent<platform::RigidBody>()) gameObject().AddComponent<platform::RigidBody>();
}

}  // namespace game
