/*
 * Picks the shown panel once per frame, then walks the controllers gathered at the first frame and
 * either copies the panel's inputs into each or puts it at rest. A car the player does not drive
 * is skipped in both cases, so whatever else sets its inputs is not overwritten.
 */
#include "controls/player_car_input.h"

#include "controls/cockpit_support.h"
#include "controls/mobile_buttons.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

void PlayerCarInput::Describe(platform::TypeBuilder<PlayerCarInput>& t) {
  t.Setting("mobileButtons", &PlayerCarInput::mobileButtons);
  t.Readable("controllers", &PlayerCarInput::controllers);
}

MobileButtons* PlayerCarInput::ActivePanel() const {
  for (const auto& panel : mobileButtons)
    if (panel && panel->gameObject().activeInHierarchy()) return panel.get();
  return nullptr;
}

void PlayerCarInput::OnFirstFrame() {
  const auto found = world().FindObjectsOfType<platform::VehicleController>(true);
  controllers.assign(found.begin(), found.end());
}

void PlayerCarInput::OnFrame() {
  const MobileButtons* panel = ActivePanel();
  for (const auto& controller : controllers) {
    if (!controller || !DrivenByPlayer(*controller)) continue;
    if (panel) panel->ApplyTo(*controller);
    else Release(*controller);
  }
}

void PlayerCarInput::Release(platform::VehicleController& car) {
  car.gasInput = 0;
  car.brakeInput = 0;
  car.steerInput = 0;
  car.handbrakeInput = 0;
  // Boost rests at 1, the same value MobileButtons::OnFrame yields for an untouched boost button.
  car.boostInput = 1;
}

}  // namespace game
