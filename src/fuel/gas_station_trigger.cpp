/*
 * Turns the enter and leave events of tagged colliders into switching one object on or off,
 * keeping no state of its own: the last event decides, and an unset place is skipped.
 */
#include "fuel/gas_station_trigger.h"
#include "platform/core/world.h"

namespace game {

void GasStationTrigger::Describe(platform::TypeBuilder<GasStationTrigger>& t) {
  t.Setting("place", &GasStationTrigger::place);
}

void GasStationTrigger::OnTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().CompareTag(kPlayerTag)) return;
  if (platform::GameObject* marker = place.get()) marker->SetActive(true);
}

void GasStationTrigger::OnTriggerLeave(platform::Collider& other) {
  if (!other.gameObject().CompareTag(kPlayerTag)) return;
  if (platform::GameObject* marker = place.get()) marker->SetActive(false);
}

}  // namespace game
