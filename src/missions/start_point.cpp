/*
 * Reports the player's departure from a trigger area to the parent object, then switches its own
 * object off; other colliders, or a missing parent, send no message.
 */
#include "missions/start_point.h"

#include "missions/check_cube.h"
#include "platform/physics/physics.h"
#include "platform/core/world.h"

namespace game {

namespace {
const platform::MessageName kStartRace("StartRace");
}

void StartPoint::OnTriggerLeave(platform::Collider& other) {
  if (!IsPlayer(other)) return;
  if (platform::GameObject* race = gameObject().parent())
    world().SendMessage(*race, kStartRace, {}, platform::MessageMode::ReceiverExpected);
  gameObject().SetActive(false);
}

}  // namespace game
