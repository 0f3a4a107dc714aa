/*
 * Reacts to the player's car by recording the pass and reporting it to the parent object, if there
 * is one; other colliders are ignored.
 */
#include "missions/checkpoint.h"

#include "missions/check_cube.h"
#include "platform/core/fields.h"
#include "platform/physics/physics.h"
#include "platform/core/world.h"

namespace game {

namespace {
const platform::MessageName kCheckpointTriggered("CheckpointTriggered");
}

void Checkpoint::Describe(platform::TypeBuilder<Checkpoint>& t) { t.Setting("isTriggered", &Checkpoint::isTriggered); }

void Checkpoint::OnTriggerEnter(platform::Collider& other) {
  if (!IsPlayer(other)) return;
  isTriggered = true;
  // Switched off before the report, so the parent's handler already finds this checkpoint
  // inactive.
  gameObject().SetActive(false);
  if (platform::GameObject* chain = gameObject().parent())
    world().SendMessage(*chain, kCheckpointTriggered, {}, platform::MessageMode::ReceiverExpected);
}

}  // namespace game
