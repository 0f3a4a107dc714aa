/*
 * Lets the player edit the car damage choice and commits it on confirmation. LoadSetting brings
 * the stored number into carDamage and the toggle, OnCarDamageToggle changes carDamage in memory
 * only, and OnBtnOk writes it back and tells the running scene.
 */
#include "controls/toggle_car_damage.h"

#include "platform/core/fields.h"
#include "platform/data/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/core/world.h"

namespace game {

namespace {

const platform::MessageName kSetCarDamage("SetCarDamage");

}  // namespace

void ToggleCarDamage::Describe(platform::TypeBuilder<ToggleCarDamage>& t) {
  t.Setting("toggleCarDamage", &ToggleCarDamage::toggleCarDamage);
  t.Readable("carDamage", &ToggleCarDamage::carDamage);
  t.Readable("carDamageInt", &ToggleCarDamage::carDamageInt);
  t.Message("LoadSetting", &ToggleCarDamage::LoadSetting);
  t.Message("OnCarDamageToggle", &ToggleCarDamage::OnCarDamageToggle);
  t.Message("OnBtnOk", &ToggleCarDamage::OnBtnOk);
  t.Message("SaveSetting", &ToggleCarDamage::SaveSetting);
}

// Only a stored 1 means on; a missing key reads as the default 0, so damage starts off.
bool ToggleCarDamage::StoredCarDamage() { return platform::PrefsStore::Current().ReadInt(kCarDamageKey, 0) == 1; }

void ToggleCarDamage::OnCreated() { LoadSetting(); }

void ToggleCarDamage::LoadSetting() {
  carDamageInt = platform::PrefsStore::Current().ReadInt(kCarDamageKey, 0);
  carDamage = carDamageInt == 1;
  platform::Toggle* toggle = toggleCarDamage ? toggleCarDamage->GetComponent<platform::Toggle>() : nullptr;
  if (toggle) toggle->SetIsOn(carDamage);
}

void ToggleCarDamage::OnCarDamageToggle(bool damage) { carDamage = damage; }

void ToggleCarDamage::OnBtnOk() {
  // Saving comes first, so a receiver of the message that calls StoredCarDamage reads the new
  // choice. It is also kept when no MAIN object exists.
  SaveSetting();
  // Either play scene's controller applies it to its car.
  if (platform::GameObject* main = world().FindWithTag("MAIN"))
    world().SendMessage(*main, kSetCarDamage, carDamage, platform::MessageMode::NoReceiverRequired);
}

void ToggleCarDamage::SaveSetting() {
  // Until this point carDamageInt still holds the number last loaded or saved, whatever the toggle
  // shows.
  carDamageInt = carDamage ? 1 : 0;
  platform::PrefsStore::Current().WriteInt(kCarDamageKey, carDamageInt);
}

}  // namespace game
