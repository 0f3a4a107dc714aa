/*
 * Links the player car to its rev counter: both ends are looked up at the first frame, then
 * engineRpm() is passed across every frame while both exist.
 */
#include "controls/tachometer_feed.h"

#include "controls/cockpit_support.h"
#include "platform/core/fields.h"
#include "platform/engine/engine.h"

namespace game {

void TachometerFeed::Describe(platform::TypeBuilder<TachometerFeed>& t) {
  t.Setting("tachometer", &TachometerFeed::tachometer);
  t.Readable("carController", &TachometerFeed::carController);
}

void TachometerFeed::OnFirstFrame() {
  // A rev counter assigned in the settings wins; the search fills only an empty reference.
  if (!tachometer) tachometer = GetComponent<Tachometr>();
  platform::GameObject* car = FindPlayerCar(engine());
  carController = car ? car->GetComponentInChildren<platform::VehicleController>(true) : nullptr;
}

void TachometerFeed::OnFrame() {
  if (tachometer && carController) tachometer->SetCurrentRpm(carController->engineRpm());
}

}  // namespace game
