/*
 * Keeps the lit toggle, the stored choice, the vehicle settings and the drive panel in step. The
 * toggles are gathered on creation; the first frame applies the stored choice and only then wires
 * up the taps. After that, a tap that changes the scheme goes through SetControlType, and
 * ShowOnlyOn redraws the row. A toggle's position in the list is its scheme number, so the order
 * of the children matters.
 */
#include "controls/toggle_controls.h"

#include <algorithm>

#include "controls/mobile_buttons.h"
#include "platform/core/fields.h"
#include "platform/data/prefs_store.h"
#include "platform/vehicle/vehicle_settings.h"
#include "scenes/game_controller2.h"
#include "platform/core/world.h"

namespace game {

void ToggleControls::Describe(platform::TypeBuilder<ToggleControls>& t) {
  t.Readable("CurrentControlType", [](const ToggleControls&) { return CurrentControlType(); });
  t.Readable("toggles", &ToggleControls::toggles);
  t.Message("SetControlType", &ToggleControls::SetControlType);
}

int ToggleControls::CurrentControlType() { return platform::PrefsStore::Current().ReadInt(kControlTypeKey, ARROWS); }

void ToggleControls::CurrentControlType(int value) { platform::PrefsStore::Current().WriteInt(kControlTypeKey, value); }

void ToggleControls::OnCreated() {
  std::vector<platform::Toggle*> found;
  for (platform::GameObject* child : gameObject().children()) child->GetComponentsInChildren(found, true);
  toggles.assign(found.begin(), found.end());
}

void ToggleControls::OnFirstFrame() {
  const int type = CurrentControlType();
  if (!toggles.empty()) {
    const int last = static_cast<int>(toggles.size()) - 1;
    // Only the index is clamped, not the type: with three toggles, a stored 7 lights toggle 2,
    // while SetControlType below still gets 7. The listeners are not added yet, so this switch
    // does not come back through them.
    if (platform::Toggle* toggle = toggles[static_cast<size_t>(std::clamp(type, 0, last))].get()) toggle->SetIsOn(true);
  }
  SetControlType(type);
  if (!toggles.empty()) ShowOnlyOn(std::clamp(type, 0, static_cast<int>(toggles.size()) - 1));
  const platform::Ref<ToggleControls> self(this);
  for (size_t i = 0; i < toggles.size(); ++i) {
    if (!toggles[i]) continue;
    const int scheme = static_cast<int>(i);
    // The schemes are one choice, like radio buttons: a tap on any toggle
    // chooses its scheme (one that is lit already stays lit) and switches the
    // others off.
    toggles[i]->onValueChanged.AddListener([self, scheme](bool on) {
      if (!self) return;
      // A tap on the lit toggle arrives as off with its own scheme stored, so nothing is set again
      // and ShowOnlyOn lights it once more.
      if (on || CurrentControlType() != scheme) self->SetControlType(scheme);
      self->ShowOnlyOn(scheme);
    });
  }
}

void ToggleControls::ShowOnlyOn(int index) {
  for (size_t i = 0; i < toggles.size(); ++i)
    if (platform::Toggle* toggle = toggles[i].get(); toggle && toggle->isOn != (static_cast<int>(i) == index))
      toggle->SetIsOnWithoutNotify(static_cast<int>(i) == index);
}

void ToggleControls::SetVehicleScheme(int type) {
  platform::VehicleSettings& settings = platform::VehicleSettings::Current();
  switch (type) {
    case STEERING_WHEEL: settings.controlScheme = platform::VehicleControlScheme::SteeringWheel; break;
    case ARROWS: settings.controlScheme = platform::VehicleControlScheme::Arrows; break;
    case ACCELEROMETER: settings.controlScheme = platform::VehicleControlScheme::Accelerometer; break;
    default: break;
  }
}

void ToggleControls::SetControlType(int type) {
  CurrentControlType(type);
  SetVehicleScheme(type);
  auto* freeRide = world().FindObjectOfType<GameController2>();
  if (freeRide && freeRide->mobileButtons) freeRide->mobileButtons->RefreshControllersUI();
}

}  // namespace game
